#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A sprite's SVG file, read and vetted before the rasterizer sees it: an empty, cut short, oversized or
/// overly complex file is refused with its reason instead of drawing nothing, part of a picture, or
/// freezing the frame.
struct SpriteFile {
    /// The bytes of the file at `path`; nullopt, with the reason in `error`, when it cannot be read or
    /// is not a sprite the renderer will draw.
    static std::optional<std::string> Read(const std::string& path, std::string& error);
    /// What keeps `svg` from being drawn as a sprite ("" when nothing): empty, larger than
    /// `RenderLimits::kMaxSpriteFileBytes`, not an SVG picture, cut short before its closing `</svg>`,
    /// more path numbers than `RenderLimits::kMaxSpritePathNumbers`, more shapes than
    /// `kMaxSpriteShapes`, shapes covering the picture more than `kMaxSpriteCoverage` times over, or
    /// dashed outlines the rasterizer cannot bound (past `kMaxSpriteDashes`, or on a path or a group).
    static std::string Problem(std::string_view svg);
};

}  // namespace engine
