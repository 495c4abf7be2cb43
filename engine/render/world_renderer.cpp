#include "engine/render/world_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/render_limits.hpp"
#include "engine/render/sprite_cache.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {
namespace {
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
/// Where a sprite is drawn in the world: the one place the drawing reads a sprite's position.
Vector3 DrawnPosition(const SpriteRenderer& r) {
    return r.transform().drawnPosition();  // between the last two physics steps, for even motion
}

/// A sprite on the move keeps the whole-pixel size it had: its edges, each rounded on its own, would make
/// it a pixel wider and narrower by turns as it goes (a shimmer, and a second redraw for each pixel it
/// moves). Its first edge rounds as before. Once it has rested for `kRestFrames` frames, or when its size
/// changes, both edges round again, so a still sprite's pixels never depend on how it got there. Counted
/// in frames, so a frame drawn twice (a screenshot) draws alike both times.
void KeepSizeWhileMoving(const SpriteRenderer& r, float x, float y, float w, float h, int turns, int x0,
                         int& x1, int y0, int& y1) {
    constexpr int64_t kRestFrames = 2;
    const int64_t frame = Time::frameCount();
    SpriteRenderer::PixelPlacement& last = r.lastPlacement();
    const bool sameSize = last.known && w == last.w && h == last.h && turns == last.turns;
    const bool moved = !last.known || x != last.x || y != last.y;
    const int64_t movedFrame = moved ? frame : last.movedFrame;
    if (sameSize && frame - movedFrame < kRestFrames) {
        if (std::abs((x1 - x0) - last.pixelW) <= 1)
            x1 = x0 + last.pixelW;
        if (std::abs((y1 - y0) - last.pixelH) <= 1)
            y1 = y0 + last.pixelH;
    }
    last = {true, x, y, w, h, turns, x1 - x0, y1 - y0, movedFrame};
}
}  // namespace

void WorldRenderer::Record(const Scene& scene, int width, int height, SDL_Color background, DrawList& list) {
    Camera* cam = Camera::main();
    if (!cam)
        return;
    // A camera zoomed in past the closest view the content may ask for is drawn at that view.
    float ppu = static_cast<float>(height) /
                (2.0f * std::max(cam->orthographicSize, RenderLimits::kMinOrthographicSize));
    Vector3 cpos = cam->transform().drawnPosition();
    float halfW = static_cast<float>(width) * 0.5f, halfH = static_cast<float>(height) * 0.5f;
    // While the view keeps its scale (the camera only pans), sprites get textures of their exact pixel
    // size, which the software renderer copies without scaling; during a zoom they share size steps.
    steadyFrames_ = ppu == lastPpu_ ? steadyFrames_ + 1 : 0;
    lastPpu_ = ppu;
    bool exact = steadyFrames_ >= kSteadyFrames;
    // A still view draws the world on whole pixels: each sprite's edges are rounded in world pixels and
    // the whole picture moves by whole screen pixels with the camera, so neighbouring tiles share edges
    // and the world's parts can be kept as pictures between frames.
    ChunkCache::View view;
    view.offsetX = static_cast<int>(std::lround(halfW - cpos.x * ppu));
    view.offsetY = static_cast<int>(std::lround(halfH + cpos.y * ppu));  // renderer y grows downwards
    view.width = width;
    view.height = height;
    view.pixelsPerUnit = ppu;
    view.background = background;
    // Sprites just off the screen are passed on as well, so that the chunks know them before they show.
    const float margin = chunks_.enabled() ? static_cast<float>(ChunkCache::kTrackMargin) : 0.0f;
    // Where a sprite lands on the screen at its drawn size; false when it is too small to show, or wholly
    // off the screen (the bounding circle is enough).
    auto place = [&](SpriteRenderer& r, Placed& at) {
        const Vector3 p = DrawnPosition(r);
        const Vector3 s = r.transform().lossyScale();
        at.renderer = &r;
        at.order = r.sortingOrder;
        at.serial = r.serial();
        at.position = p;
        at.scale = s;
        at.wPx = std::fabs(r.size.x * s.x) * ppu;
        at.hPx = std::fabs(r.size.y * s.y) * ppu;
        if (!(at.wPx >= 0.5f && at.hPx >= 0.5f))
            return false;  // too small to show, or a scale gone NaN
        // A sprite scaled past what the renderer may copy at once is drawn at the largest size, in its
        // proportions.
        if (float side = std::max(at.wPx, at.hPx); side > RenderLimits::kMaxDrawnSide) {
            at.wPx *= RenderLimits::kMaxDrawnSide / side;
            at.hPx *= RenderLimits::kMaxDrawnSide / side;
        }
        at.cx = halfW + (p.x - cpos.x) * ppu;
        at.cy = halfH - (p.y - cpos.y) * ppu;  // renderer y grows downwards
        float reach = 0.5f * std::sqrt(at.wPx * at.wPx + at.hPx * at.hPx) + margin;
        return !(at.cx + reach < 0 || at.cx - reach > static_cast<float>(width) || at.cy + reach < 0 ||
                 at.cy - reach > static_cast<float>(height));
    };
    worldSprites_.clear();
    // Only the sprites on the screen are put in drawing order (sorting order, then creation), each placed
    // once: a large mine's others cost no sorting.
    placed_.clear();
    Placed at{};
    SpriteRenderer::ForEachDrawable(scene, [&](SpriteRenderer& r) {
        if (place(r, at))
            placed_.push_back(at);
    });
    std::sort(placed_.begin(), placed_.end(), [](const Placed& a, const Placed& b) {
        return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    });
    for (const Placed& sprite : placed_) {
        SpriteRenderer* r = sprite.renderer;
        const Transform& t = r->transform();
        const Vector3 p = sprite.position, s = sprite.scale;
        const float wPx = sprite.wPx, hPx = sprite.hPx, cx = sprite.cx, cy = sprite.cy;
        ChunkCache::Sprite out;
        out.id = r->serial();
        out.flip = (s.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (s.y < 0 ? SDL_FLIP_VERTICAL : 0);
        float angle = -t.rotation();  // the game turns counter-clockwise, SDL clockwise
        float turnsF = angle / 90.0f;
        int turns = static_cast<int>(std::lround(turnsF));
        bool quarter = std::fabs(turnsF - static_cast<float>(turns)) < 1e-4f;
        if (exact && quarter) {
            // An exact-size texture with the quarter turn baked in, copied to whole-pixel edges (nothing
            // is scaled or turned while copying).
            bool swap = turns % 2 != 0;
            float w = swap ? hPx : wPx, h = swap ? wPx : hPx;
            float wx = p.x * ppu, wy = -p.y * ppu;
            int x0 = static_cast<int>(std::lround(wx - w * 0.5f)),
                x1 = static_cast<int>(std::lround(wx + w * 0.5f));
            int y0 = static_cast<int>(std::lround(wy - h * 0.5f)),
                y1 = static_cast<int>(std::lround(wy + h * 0.5f));
            KeepSizeWhileMoving(*r, wx, wy, w, h, turns, x0, x1, y0, y1);
            if (x1 <= x0 || y1 <= y0)
                continue;
            out.pinned = true;
            out.world = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
            out.dst = SDL_FRect{static_cast<float>(x0 + view.offsetX), static_cast<float>(y0 + view.offsetY),
                                static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
            out.texture = sprites_.Get(r->sprite, x1 - x0, y1 - y0, turns, true);
            int tw = 0, th = 0;
            if (out.texture && SDL_QueryTexture(out.texture, nullptr, nullptr, &tw, &th) == 0)
                out.pinned = tw == x1 - x0 && th == y1 - y0;  // else it is scaled while copied: drawn live
        } else {
            out.dst = SDL_FRect{cx - wPx * 0.5f, cy - hPx * 0.5f, wPx, hPx};
            out.angle = static_cast<double>(angle);
            out.texture =
                sprites_.Get(r->sprite, static_cast<int>(std::ceil(wPx)), static_cast<int>(std::ceil(hPx)));
        }
        if (!out.texture)
            continue;
        bool opaqueCopy = sprites_.IsOpaque(out.texture) && r->color.a >= 1.0f;
        out.tint = SDL_Color{Byte(r->color.r), Byte(r->color.g), Byte(r->color.b), Byte(r->color.a)};
        out.blend = opaqueCopy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        worldSprites_.push_back(out);
    }
    // A texture dropped while recording may come back at the same address.
    view.textureEpoch = sprites_.drops();
    chunks_.Record(worldSprites_, view, exact, list);
}

}  // namespace engine
