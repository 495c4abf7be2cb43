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
    const int64_t frame = Time::frameCount();
    SpriteRenderer::PixelPlacement& last = r.lastPlacement();
    const bool sameSize = last.known && w == last.w && h == last.h && turns == last.turns;
    const bool moved = !last.known || x != last.x || y != last.y;
    const int64_t movedFrame = moved ? frame : last.movedFrame;
    if (sameSize && frame - movedFrame < WorldRenderer::kRestFrames) {
        if (std::abs((x1 - x0) - last.pixelW) <= 1)
            x1 = x0 + last.pixelW;
        if (std::abs((y1 - y0) - last.pixelH) <= 1)
            y1 = y0 + last.pixelH;
    }
    last = {true, x, y, w, h, turns, x1 - x0, y1 - y0, movedFrame};
}

// Numbers the frames placed whole by every world drawing, so that a renderer's slot names the frame it
// was placed in, whichever drawing placed it. 0 names none. Once the numbers run out every slot is
// forgotten and they start again: a drawing that kept one of the old numbers then finds no sprite in
// its frame, and places the next one whole.
uint32_t g_lastDrawing = 0;
uint32_t NextDrawing() {
    if (g_lastDrawing == UINT32_MAX) {
        SpriteRenderer::ForgetDrawSlots();
        g_lastDrawing = 0;
    }
    return ++g_lastDrawing;
}
}  // namespace

WorldRenderer::~WorldRenderer() {
    SpriteRenderer::Changes& c = SpriteRenderer::changes();
    if (c.reader == this)
        c.reader = nullptr;
}

void WorldRenderer::Record(const Scene& scene, int width, int height, SDL_Color background, DrawList& list) {
    Camera* cam = Camera::main();
    if (!cam)
        return;
    Frame f;
    // A camera zoomed in past the closest view the content may ask for is drawn at that view.
    f.ppu = static_cast<float>(height) /
            (2.0f * std::max(cam->orthographicSize, RenderLimits::kMinOrthographicSize));
    f.cpos = cam->transform().drawnPosition();
    f.width = width;
    f.height = height;
    // While the view keeps its scale (the camera only pans), sprites get textures of their exact pixel
    // size, which the software renderer copies without scaling; during a zoom they share size steps.
    steadyFrames_ = f.ppu == lastPpu_ ? steadyFrames_ + 1 : 0;
    lastPpu_ = f.ppu;
    f.exact = steadyFrames_ >= kSteadyFrames;
    // A still view draws the world on whole pixels: each sprite's edges are rounded in world pixels and
    // the whole picture moves by whole screen pixels with the camera, so neighbouring tiles share edges
    // and the world's parts can be kept as pictures between frames.
    const float halfW = static_cast<float>(width) * 0.5f, halfH = static_cast<float>(height) * 0.5f;
    f.offsetX = static_cast<int>(std::lround(halfW - f.cpos.x * f.ppu));
    f.offsetY = static_cast<int>(std::lround(halfH + f.cpos.y * f.ppu));  // renderer y grows downwards
    // Sprites just off the screen are passed on as well, so that the chunks know them before they show.
    f.margin = chunks_.enabled() ? static_cast<float>(ChunkCache::kTrackMargin) : 0.0f;

    if (incremental_) {
        // The frame before must have been this drawing's, for the same view, with the same sprites in
        // the scene and the same textures.
        SpriteRenderer::Changes& changes = SpriteRenderer::changes();
        const bool lastReader = changes.reader == this;
        changes.reader = this;
        SpriteRenderer::TakeTouched(touched_);
        // With no renderer gone, the sprites kept as still moving are all alive.
        const bool followed = recorded_ && lastReader && &scene == scene_ && changes.comings == comings_;
        const bool same = followed && f == last_ && cam == camera_ && sprites_.drops() == drops_;
        if (!same || !RecordChanges(scene, f))
            RecordWhole(scene, f, followed);
        SpriteRenderer::ReleaseTaken(touched_);
        recorded_ = true;
        last_ = f;
        scene_ = &scene;
        camera_ = cam;
        comings_ = changes.comings;
        drops_ = sprites_.drops();
    } else {
        // Placing every sprite afresh, it leaves the changes to a drawing that reads them; what it
        // kept no longer matches the renderers' slots.
        RecordWhole(scene, f, false);
        recorded_ = false;
    }

    ChunkCache::View view;
    view.offsetX = f.offsetX;
    view.offsetY = f.offsetY;
    view.width = width;
    view.height = height;
    view.pixelsPerUnit = f.ppu;
    view.background = background;
    // A texture dropped while recording may come back at the same address.
    view.textureEpoch = sprites_.drops();
    chunks_.Record(worldSprites_, view, f.exact, list);
}

bool WorldRenderer::Place(SpriteRenderer& r, const Frame& f, Placed& at) {
    const Vector3 p = DrawnPosition(r);
    const Vector3 s = r.transform().lossyScale();
    const Vector2 size = r.size();
    at.renderer = &r;
    at.order = r.sortingOrder();
    at.serial = r.serial();
    at.position = p;
    at.scale = s;
    at.wPx = std::fabs(size.x * s.x) * f.ppu;
    at.hPx = std::fabs(size.y * s.y) * f.ppu;
    at.out = -1;
    if (!(at.wPx >= 0.5f && at.hPx >= 0.5f))
        return false;  // too small to show, or a scale gone NaN
    // A sprite scaled past what the renderer may copy at once is drawn at the largest size, in its
    // proportions.
    if (float side = std::max(at.wPx, at.hPx); side > RenderLimits::kMaxDrawnSide) {
        at.wPx *= RenderLimits::kMaxDrawnSide / side;
        at.hPx *= RenderLimits::kMaxDrawnSide / side;
    }
    const float halfW = static_cast<float>(f.width) * 0.5f, halfH = static_cast<float>(f.height) * 0.5f;
    at.cx = halfW + (p.x - f.cpos.x) * f.ppu;
    at.cy = halfH - (p.y - f.cpos.y) * f.ppu;  // renderer y grows downwards
    float reach = 0.5f * std::sqrt(at.wPx * at.wPx + at.hPx * at.hPx) + f.margin;
    return !(at.cx + reach < 0 || at.cx - reach > static_cast<float>(f.width) || at.cy + reach < 0 ||
             at.cy - reach > static_cast<float>(f.height));
}

bool WorldRenderer::Draw(const Placed& sprite, const Frame& f, ChunkCache::Sprite& out) {
    SpriteRenderer* r = sprite.renderer;
    const Transform& t = r->transform();
    const Vector3 p = sprite.position, s = sprite.scale;
    const float wPx = sprite.wPx, hPx = sprite.hPx, cx = sprite.cx, cy = sprite.cy;
    out = ChunkCache::Sprite{};
    out.id = r->serial();
    out.flip = (s.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (s.y < 0 ? SDL_FLIP_VERTICAL : 0);
    float angle = -t.rotation();  // the game turns counter-clockwise, SDL clockwise
    float turnsF = angle / 90.0f;
    int turns = static_cast<int>(std::lround(turnsF));
    bool quarter = std::fabs(turnsF - static_cast<float>(turns)) < 1e-4f;
    if (f.exact && quarter) {
        // An exact-size texture with the quarter turn baked in, copied to whole-pixel edges (nothing is
        // scaled or turned while copying).
        bool swap = turns % 2 != 0;
        float w = swap ? hPx : wPx, h = swap ? wPx : hPx;
        float wx = p.x * f.ppu, wy = -p.y * f.ppu;
        int x0 = static_cast<int>(std::lround(wx - w * 0.5f)),
            x1 = static_cast<int>(std::lround(wx + w * 0.5f));
        int y0 = static_cast<int>(std::lround(wy - h * 0.5f)),
            y1 = static_cast<int>(std::lround(wy + h * 0.5f));
        KeepSizeWhileMoving(*r, wx, wy, w, h, turns, x0, x1, y0, y1);
        if (x1 <= x0 || y1 <= y0)
            return false;
        out.pinned = true;
        out.world = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
        out.dst = SDL_FRect{static_cast<float>(x0 + f.offsetX), static_cast<float>(y0 + f.offsetY),
                            static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
        out.texture = sprites_.Get(r->sprite(), x1 - x0, y1 - y0, turns, true);
        int tw = 0, th = 0;
        if (out.texture && SDL_QueryTexture(out.texture, nullptr, nullptr, &tw, &th) == 0)
            out.pinned = tw == x1 - x0 && th == y1 - y0;  // else it is scaled while copied: drawn live
    } else {
        out.dst = SDL_FRect{cx - wPx * 0.5f, cy - hPx * 0.5f, wPx, hPx};
        out.angle = static_cast<double>(angle);
        out.texture =
            sprites_.Get(r->sprite(), static_cast<int>(std::ceil(wPx)), static_cast<int>(std::ceil(hPx)));
    }
    if (!out.texture)
        return false;
    const Color& color = r->color();
    bool opaqueCopy = sprites_.IsOpaque(out.texture) && color.a >= 1.0f;
    out.tint = SDL_Color{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    out.blend = opaqueCopy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    return true;
}

bool WorldRenderer::MayComeOn(const SpriteRenderer& r, const Scene& scene) {
    return r.DrawableIn(scene) && r.transform().drawnInMotion();
}

bool WorldRenderer::StillMoving(const SpriteRenderer& r) const {
    const SpriteRenderer::PixelPlacement& last = r.lastPlacement();
    return r.transform().drawnInMotion() ||
           (last.known && Time::frameCount() - last.movedFrame < kRestFrames);
}

void WorldRenderer::RecordWhole(const Scene& scene, const Frame& f, bool followed) {
    if (incremental_)
        drawing_ = NextDrawing();
    worldSprites_.clear();
    nextLive_.clear();
    // Only the sprites on the screen are put in drawing order (sorting order, then creation), each placed
    // once: a large mine's others cost no sorting.
    placed_.clear();
    Placed at{};
    SpriteRenderer::ForEachDrawable(scene, [&](SpriteRenderer& r) {
        if (Place(r, f, at))
            placed_.push_back(at);
        else if (incremental_ && !followed && r.transform().drawnInMotion())
            nextLive_.push_back(&r);
    });
    std::sort(placed_.begin(), placed_.end(), [](const Placed& a, const Placed& b) {
        return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    });
    ChunkCache::Sprite out;
    for (size_t i = 0; i < placed_.size(); ++i) {
        Placed& sprite = placed_[i];
        if (Draw(sprite, f, out)) {
            sprite.out = static_cast<int32_t>(worldSprites_.size());
            worldSprites_.push_back(out);
        }
        if (!incremental_)
            continue;
        sprite.renderer->drawSlot() = {drawing_, static_cast<uint32_t>(i)};
        if (StillMoving(*sprite.renderer))
            nextLive_.push_back(sprite.renderer);
    }
    placedLastFrame_ = placed_.size();
    if (!incremental_)
        return;
    // One off the screen that is still in motion may come onto it without anything touching it again:
    // the next frame looks at it. When the frames before were followed, such a one is among those
    // touched since or still moving then (its move touched it); else every one was looked at above.
    if (followed) {
        auto offScreenInMotion = [&](SpriteRenderer* r) {
            if (r->drawSlot().drawing != drawing_ && MayComeOn(*r, scene))
                nextLive_.push_back(r);
        };
        for (SpriteRenderer* r : touched_)
            offScreenInMotion(r);
        for (SpriteRenderer* r : live_)
            if (!r->taken())  // else looked at with the touched ones
                offScreenInMotion(r);
    }
    live_.swap(nextLive_);
}

bool WorldRenderer::RecordChanges(const Scene& scene, const Frame& f) {
    nextLive_.clear();
    size_t placedNow = 0;
    // No renderer went since the last frame (that would have moved `comings`): every pointer kept is
    // alive.
    auto redo = [&](SpriteRenderer* r) {
        const SpriteRenderer::DrawSlot& slot = r->drawSlot();
        ++placedNow;
        const bool wasOn = slot.drawing == drawing_;
        Placed now;
        const bool drawable = r->DrawableIn(scene);
        const bool on = drawable && Place(*r, f, now);
        if (on != wasOn)
            return false;  // onto the screen or off it: the order of those on it changes
        if (on) {
            Placed& was = placed_[slot.index];
            if (now.order != was.order)
                return false;
            ChunkCache::Sprite out;
            const bool draws = Draw(now, f, out);
            if (draws != (was.out >= 0))
                return false;  // the list of what draws changes
            now.out = was.out;
            if (draws)
                worldSprites_[static_cast<size_t>(was.out)] = out;
            was = now;
            if (StillMoving(*r))
                nextLive_.push_back(r);
        } else if (drawable && r->transform().drawnInMotion()) {
            nextLive_.push_back(r);  // off the screen, it may come on
        }
        return true;
    };
    for (SpriteRenderer* r : touched_)
        if (!redo(r))
            return false;
    for (SpriteRenderer* r : live_)
        if (!r->taken() && !redo(r))  // one touched as well was placed above
            return false;
    // A texture asked for now may have made the cache drop one that an untouched sprite still uses.
    if (sprites_.drops() != drops_)
        return false;
    live_.swap(nextLive_);
    placedLastFrame_ = placedNow;
    return true;
}

}  // namespace engine
