#include "engine/render/draw_list.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {
namespace {
bool SameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
bool SameRect(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
}  // namespace

void DrawList::Begin(SDL_Color background) {
    background_ = background;
    commands_.clear();
}

void DrawList::Fill(const SDL_FRect& dst, SDL_Color color, SDL_BlendMode blend) {
    Command c;
    c.dst = dst;
    c.color = color;
    c.blend = blend;
    commands_.push_back(c);
}

void DrawList::Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color tint,
                    SDL_BlendMode blend, double angle, int flip, const SDL_Rect* clip,
                    uint64_t contentVersion) {
    Command c;
    c.texture = texture;
    if (src) {
        c.src = *src;
        c.hasSrc = true;
    }
    c.dst = dst;
    c.color = tint;
    c.blend = blend;
    c.angle = angle;
    c.flip = flip;
    if (clip) {
        c.clip = *clip;
        c.hasClip = true;
    }
    c.version = contentVersion;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    float sw = src ? static_cast<float>(src->w) : static_cast<float>(tw);
    float sh = src ? static_cast<float>(src->h) : static_cast<float>(th);
    c.resampled = angle != 0.0 || flip != SDL_FLIP_NONE || sw != dst.w || sh != dst.h;
    commands_.push_back(c);
}

bool DrawList::Command::operator==(const Command& o) const {
    return texture == o.texture && hasSrc == o.hasSrc && (!hasSrc || SDL_RectEquals(&src, &o.src)) &&
           SameRect(dst, o.dst) && SameColor(color, o.color) && blend == o.blend && angle == o.angle &&
           flip == o.flip && hasClip == o.hasClip && (!hasClip || SDL_RectEquals(&clip, &o.clip)) &&
           version == o.version;
}

bool DrawList::Command::SameOnWholePixels(const Command& o) const {
    // A turned or mirrored copy is placed from its fractional centre: only an exact match is sure.
    if (angle != 0.0 || o.angle != 0.0 || flip != SDL_FLIP_NONE || o.flip != SDL_FLIP_NONE)
        return *this == o;
    // The target keeps the whole part of each value (towards zero), as SDL's software renderer does.
    const float mine[] = {dst.x, dst.y, dst.w, dst.h}, theirs[] = {o.dst.x, o.dst.y, o.dst.w, o.dst.h};
    for (int i = 0; i < 4; ++i) {
        constexpr float kFar = 1e9f;  // beyond it (or not a number) no cut is taken: only exact matches
        if (!(std::fabs(mine[i]) < kFar && std::fabs(theirs[i]) < kFar))
            return *this == o;
        if (static_cast<int64_t>(mine[i]) != static_cast<int64_t>(theirs[i]))
            return false;
    }
    Command cut = o;
    cut.dst = dst;
    return *this == cut;
}

bool DrawList::SameAs(const DrawList& other) const {
    if (textureSerial_ != other.textureSerial_ || !SameColor(background_, other.background_) ||
        commands_.size() != other.commands_.size())
        return false;
    for (size_t i = 0; i < commands_.size(); ++i)
        if (!Alike(commands_[i], other.commands_[i]))
            return false;
    return true;
}

// Its rectangle, or for a turned copy the square around its circle.
SDL_Rect DrawList::Reach(const SDL_FRect& r, double angle) {
    float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    if (angle != 0.0) {
        float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
        float half = 0.5f * std::sqrt(r.w * r.w + r.h * r.h);
        x0 = cx - half, x1 = cx + half, y0 = cy - half, y1 = cy + half;
    }
    // One pixel of margin for the renderer's rounding of fractional edges.
    int ix0 = static_cast<int>(std::floor(x0)) - 1, iy0 = static_cast<int>(std::floor(y0)) - 1;
    int ix1 = static_cast<int>(std::ceil(x1)) + 1, iy1 = static_cast<int>(std::ceil(y1)) + 1;
    return SDL_Rect{ix0, iy0, ix1 - ix0, iy1 - iy0};
}

SDL_Rect DrawList::Command::Covers() const {
    SDL_Rect reach = Reach(dst, angle), inside{};
    if (!hasClip)
        return reach;
    if (!SDL_IntersectRect(&reach, &clip, &inside))
        return SDL_Rect{0, 0, 0, 0};
    return inside;
}

namespace {

void Add(std::vector<SDL_Rect>& areas, SDL_Rect r, int width, int height) {
    SDL_Rect screen{0, 0, width, height};
    SDL_Rect on{};
    if (!SDL_IntersectRect(&r, &screen, &on))
        return;
    // Areas that touch become one, so that no pixel is drawn twice.
    for (size_t i = 0; i < areas.size(); ++i)
        if (SDL_HasIntersection(&areas[i], &on)) {
            SDL_Rect both{};
            SDL_UnionRect(&areas[i], &on, &both);
            areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
            Add(areas, both, width, height);
            return;
        }
    areas.push_back(on);
}
}  // namespace

bool DrawList::Damage(const DrawList& shown, int width, int height, std::vector<SDL_Rect>& areas) const {
    constexpr size_t kMostAreas = 16;
    areas.clear();
    if (textureSerial_ != shown.textureSerial_ || !SameColor(background_, shown.background_) ||
        commands_.size() != shown.commands_.size())
        return false;
    for (size_t i = 0; i < commands_.size(); ++i) {
        const Command& now = commands_[i];
        const Command& was = shown.commands_[i];
        if (Alike(now, was))
            continue;
        // Another texture or blending in its place (a sprite whose exact size grew by a pixel as it
        // moved) is drawn again where either copy reaches, like a copy that moved.
        Add(areas, was.Covers(), width, height);
        Add(areas, now.Covers(), width, height);
        if (areas.size() > kMostAreas)
            return false;
    }
    // Areas grow over the stretched and turned copies they touch, until none is cut.
    const SDL_Rect screen{0, 0, width, height};
    for (bool grew = !areas.empty(); grew;) {
        grew = false;
        for (const Command& c : commands_) {
            if (!c.resampled)
                continue;
            SDL_Rect whole = c.Covers(), reach{}, inside{};
            if (!SDL_IntersectRect(&screen, &whole, &reach))
                continue;
            bool cut = std::any_of(areas.begin(), areas.end(), [&](const SDL_Rect& a) {
                return SDL_IntersectRect(&a, &reach, &inside) && !SDL_RectEquals(&inside, &reach);
            });
            if (!cut)
                continue;
            Add(areas, reach, width, height);
            grew = true;
            if (areas.size() > kMostAreas)
                return false;
        }
    }
    int64_t area = 0;
    for (const SDL_Rect& r : areas)
        area += static_cast<int64_t>(r.w) * r.h;
    return area * 3 <= static_cast<int64_t>(width) * height;
}

void DrawList::Replay(SDL_Renderer* renderer, const SDL_Rect* clip) const {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, background_.r, background_.g, background_.b, 255);
    if (clip) {
        // Clearing ignores the clip rectangle: fill the area with the background instead.
        SDL_RenderSetClipRect(renderer, clip);
        SDL_RenderFillRect(renderer, clip);
    } else {
        SDL_RenderClear(renderer);
    }
    for (const Command& c : commands_) {
        // Drawing only an area, a command that reaches no pixel of it is not sent at all: the renderer
        // would clip it to nothing, after setting it up.
        if (clip) {
            const SDL_Rect covers = c.Covers();
            if (!SDL_HasIntersection(&covers, clip))
                continue;
        }
        if (!c.texture) {
            SDL_SetRenderDrawBlendMode(renderer, c.blend);
            SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(renderer, &c.dst);
            continue;
        }
        if (c.hasClip) {
            // The command's own clip, inside the area being drawn.
            SDL_Rect inside = c.clip;
            if (clip && !SDL_IntersectRect(&c.clip, clip, &inside))
                continue;
            if (SDL_RectEmpty(&inside))
                continue;
            SDL_RenderSetClipRect(renderer, &inside);
        }
        SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(c.texture, c.color.a);
        SDL_SetTextureBlendMode(c.texture, c.blend);
        const SDL_Rect* src = c.hasSrc ? &c.src : nullptr;
        if (c.angle == 0.0 && c.flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer, c.texture, src, &c.dst);
        else
            SDL_RenderCopyExF(renderer, c.texture, src, &c.dst, c.angle, nullptr,
                              static_cast<SDL_RendererFlip>(c.flip));
        if (c.hasClip)
            SDL_RenderSetClipRect(renderer, clip);
    }
    if (clip)
        SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace engine
