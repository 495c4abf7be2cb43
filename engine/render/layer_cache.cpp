#include "engine/render/layer_cache.hpp"

#include <algorithm>

#include "engine/render/sprite_cache.hpp"

namespace engine {
namespace {
bool SameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
int64_t Area(const SDL_Rect& r) {
    return static_cast<int64_t>(r.w) * r.h;
}
bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}
}  // namespace

LayerCache::LayerCache(SDL_Renderer* renderer, uint32_t format) : renderer_(renderer), format_(format) {}

LayerCache::~LayerCache() {
    Clear();
}

void LayerCache::Clear() {
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    held_.clear();
    heldCount_ = 0;
}

void LayerCache::Apply(DrawList& list, int width, int height, const SpriteCache& sprites) {
    ++frame_;
    heldCount_ = 0;
    std::vector<Command>& commands = list.commands_;
    const uint64_t epoch = sprites.drops();
    // Which commands are recorded as in the last frame, at the same place in it.
    const bool sameFrame = SameColor(list.background_, lastBackground_) && epoch == lastEpoch_;
    since_.resize(commands.size(), frame_);
    for (size_t i = 0; i < commands.size(); ++i)
        if (!sameFrame || i >= last_.size() || !(commands[i] == last_[i]))
            since_[i] = frame_;
    last_ = commands;
    lastBackground_ = list.background_;
    lastEpoch_ = epoch;
    if (!enabled_ || commands.size() > kMostCommands)
        return;
    auto still = [&](size_t i) { return frame_ - since_[i] >= kSettleFrames; };

    // The panel: the first still, plain copy whose opaque inside covers an eighth of the screen.
    const SDL_Rect screen{0, 0, width, height};
    size_t panel = commands.size();
    SDL_Rect inside{0, 0, 0, 0};
    for (size_t i = 0; i < commands.size() && panel == commands.size(); ++i) {
        const Command& c = commands[i];
        if (!c.texture || c.hasClip || c.angle != 0.0 || c.flip != SDL_FLIP_NONE || c.color.a != 255 ||
            (c.blend != SDL_BLENDMODE_BLEND && c.blend != SDL_BLENDMODE_NONE) || !still(i))
            continue;
        SDL_Rect opaque = sprites.OpaqueInside(c.texture, c.dst);
        if (SDL_IntersectRect(&opaque, &screen, &inside) && Area(inside) * 8 >= Area(screen))
            panel = i;
    }
    if (panel == commands.size())
        return;

    // Still commands wholly inside it go into the layer; the others are drawn over it, in their order,
    // as long as no command the layer holds lies over one of them.
    std::vector<size_t> held{panel}, lifted;
    std::vector<SDL_Rect> liftedCovers;
    size_t end = panel + 1;
    for (size_t i = panel + 1; i < commands.size(); ++i) {
        const SDL_Rect cover = commands[i].Covers();
        const bool within = Inside(cover, inside);
        const bool overLifted = std::any_of(liftedCovers.begin(), liftedCovers.end(),
                                            [&](const SDL_Rect& r) { return SDL_HasIntersection(&r, &cover); });
        if (within && still(i)) {
            if (overLifted)
                break;  // a still command over a changing one: the layer ends below it
            held.push_back(i);
            end = i + 1;
            continue;
        }
        if (SDL_HasIntersection(&cover, &inside)) {
            if (liftedCovers.size() == kMostLifted)
                break;
            liftedCovers.push_back(cover);
        }
        lifted.push_back(i);
    }
    // Commands above the last held one are drawn in their place anyway.
    while (!lifted.empty() && lifted.back() >= end)
        lifted.pop_back();
    if (held.size() < 1 + kFewestHeld)
        return;

    bool current = texture_ && width == width_ && height == height_ && held.size() == held_.size() &&
                   SDL_RectEquals(&inside, &heldInside_);
    for (size_t k = 0; current && k < held.size(); ++k)
        current = commands[held[k]] == held_[k];
    if (!current) {
        if (!texture_ || width != width_ || height != height_) {
            if (texture_)
                SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, width, height);
            if (!texture_ && format_ != SDL_PIXELFORMAT_ARGB8888) {
                format_ = SDL_PIXELFORMAT_ARGB8888;
                texture_ = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, width, height);
            }
            if (!texture_)
                return;  // no texture to spare: the frame is drawn as recorded
            SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
            width_ = width;
            height_ = height;
        }
        // Drawn where they are on the screen, so that every copy lands on the same pixels; only the
        // panel's inside is used, where nothing beneath the panel shows.
        DrawList layer;
        layer.Begin(list.background_);
        held_.clear();
        for (size_t i : held)
            held_.push_back(commands[i]);
        layer.commands_ = held_;
        SDL_Texture* before = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, texture_);
        layer.Replay(renderer_);
        SDL_SetRenderTarget(renderer_, before);
        heldInside_ = inside;
        ++version_;
        ++layerDraws_;
    }

    // The frame: everything up to the panel, the layer over its inside, the commands it leaves out, then
    // the rest as recorded.
    std::vector<Command> frame(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(panel) + 1);
    frame.reserve(frame.size() + 1 + lifted.size() + commands.size() - end);
    Command copy;
    copy.texture = texture_;
    copy.src = inside;
    copy.hasSrc = true;
    copy.dst = SDL_FRect{static_cast<float>(inside.x), static_cast<float>(inside.y),
                         static_cast<float>(inside.w), static_cast<float>(inside.h)};
    copy.color = SDL_Color{255, 255, 255, 255};
    copy.blend = SDL_BLENDMODE_NONE;
    copy.version = version_;
    frame.push_back(copy);
    for (size_t i : lifted)
        frame.push_back(commands[i]);
    frame.insert(frame.end(), commands.begin() + static_cast<std::ptrdiff_t>(end), commands.end());
    commands.swap(frame);
    heldCount_ = held.size() - 1;
}

}  // namespace engine
