#pragma once
#include <cstdio>
#include <string>

namespace engine {

/// What the renderer may ask of a phone, whatever the content says. A scene whose values would need
/// more fails its load; a size reached while playing (a zoom, an animated scale) is held to these.
struct RenderLimits {
    /// Longest side of any texture or surface the renderer makes, in pixels: 4096 x 4096 x 4 bytes is
    /// 64 MiB, what a phone's graphics memory takes for one picture without trouble.
    static constexpr int kMaxTextureSide = 4096;
    /// Longest side of a sprite as drawn on the screen, in pixels. Larger ones are drawn at this size
    /// (the renderer's scratch surfaces for a mirrored or turned copy are as large as the copy).
    static constexpr float kMaxDrawnSide = 8192.0f;
    /// The smallest `orthographicSize` a camera may have: half a world unit of view above and below its
    /// centre, so that a one-unit tile fills at most the screen's height.
    static constexpr float kMinOrthographicSize = 0.5f;
    /// The largest `orthographicSize`: beyond it the whole mine is a few pixels and every sprite of the
    /// world lands in one draw list.
    static constexpr float kMaxOrthographicSize = 10000.0f;
    /// A sprite's `size`, either side, in world units.
    static constexpr float kMaxSpriteSize = 1000.0f;
    /// A canvas' `referenceResolution`, either side, in reference pixels: a smaller reference blows every
    /// UI size up by the screen's pixels over it.
    static constexpr float kMinReferenceSide = 64.0f;
    static constexpr float kMaxReferenceSide = 16384.0f;
    /// A sprite file's bytes: the largest shipped one is 14 KiB.
    static constexpr int kMaxSpriteFileBytes = 64 * 1024;
    /// Numbers in a sprite file's path data and point lists. The rasterizer's time grows with the square
    /// of a path's segments; the shipped sprites hold at most 600.
    static constexpr int kMaxSpritePathNumbers = 2000;
    /// Shapes (rect, circle, ellipse, line, polygon, polyline, path) in a sprite file.
    static constexpr int kMaxSpriteShapes = 256;
    /// How many times over a sprite's shapes may cover its picture, a stroke counting as a second pass:
    /// the rasterizer goes over every pixel of each shape's box, so many large shapes take as long as a
    /// huge picture.
    static constexpr float kMaxSpriteCoverage = 8.0f;
    /// Dashes a sprite's dashed outlines are cut into altogether (a short pattern on a long outline
    /// makes a shape of every dash).
    static constexpr int kMaxSpriteDashes = 256;
    /// Bytes of one text: the rasterizer lays a text out in time that grows with the square of its length.
    static constexpr int kMaxTextBytes = 4096;

    /// A limit as a load message writes it ("0.5", "10000").
    static std::string Number(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
        return buf;
    }
};

}  // namespace engine
