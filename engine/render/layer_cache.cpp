/*
 * Replaces long runs of drawing commands by copies of two screen-sized textures. Track goes first
 * for a recorded frame and dates each command by the frame since which it has stayed alike.
 * Compose reads those dates, picks the panel and the commands a texture can stand for, and has
 * KeepBeneath and KeepInside refresh the textures through Ready and Replay. When a texture cannot
 * be had, the recorded commands go out in its place.
 */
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
// Each side is cut to whole pixels before multiplying: 10.9 x 5.5 gives 50, and a negative side
// gives 0.
int64_t Area(const SDL_FRect& r) {
    return static_cast<int64_t>(std::max(0.0f, r.w)) * static_cast<int64_t>(std::max(0.0f, r.h));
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

// nextVersion_ runs on, so a texture filled after this never carries a version used before.
void LayerCache::Clear() {
    for (Target* t : {&beneath_, &inside_}) {
        if (t->texture)
            SDL_DestroyTexture(t->texture);
        *t = Target{};
    }
    held_.clear();
    beneathHeld_ = DrawList();
    heldCount_ = 0;
    keptBeneath_ = false;
}

void LayerCache::Track(const DrawList& list, uint64_t textureEpoch) {
    ++frame_;
    const std::vector<Command>& commands = list.commands_;
    const bool sameFrame = SameColor(list.background_, lastBackground_) && textureEpoch == epoch_;
    since_.resize(commands.size(), frame_);
    // The comparison needs the previous frame, so last_ is replaced only after this loop. A
    // changed background or epoch dates every command anew, even those that compare equal.
    for (size_t i = 0; i < commands.size(); ++i)
        if (!sameFrame || i >= last_.size() || !(commands[i] == last_[i]))
            since_[i] = frame_;
    last_ = commands;
    lastBackground_ = list.background_;
    epoch_ = textureEpoch;
}

bool LayerCache::Ready(Target& t, int width, int height, bool& remade) {
    remade = false;
    if (t.texture && t.width == width && t.height == height)
        return true;
    if (t.texture)
        SDL_DestroyTexture(t.texture);
    t = Target{};
    t.texture = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, width, height);
    // The fallback stays in format_, so later textures ask for it straight away.
    if (!t.texture && format_ != SDL_PIXELFORMAT_ARGB8888) {
        format_ = SDL_PIXELFORMAT_ARGB8888;
        t.texture = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, width, height);
    }
    if (!t.texture)
        return false;  // no texture to spare: the frame is drawn as recorded
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeNearest);
    t.width = width;
    t.height = height;
    remade = true;
    return true;
}

void LayerCache::Replay(const DrawList& list, SDL_Texture* target, const SDL_Rect* clip) {
    // The target set on entry is put back, as Compose may refresh a texture while the caller draws
    // into its own.
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target);
    list.Replay(renderer_, clip);
    SDL_SetRenderTarget(renderer_, before);
}

bool LayerCache::KeepBeneath(const DrawList& recorded, size_t count, int width, int height) {
    bool remade = false;
    if (!Ready(beneath_, width, height, remade))
        return false;
    DrawList now;
    now.Begin(recorded.background_);
    // The epoch serves as the serial, so commands recorded before a texture was dropped do not
    // pass for the same.
    now.SetTextureSerial(epoch_);
    now.commands_.assign(recorded.commands_.begin(),
                         recorded.commands_.begin() + static_cast<std::ptrdiff_t>(count));
    // Drawn again only where it changed, as the screen of a renderer that keeps its picture is.
    std::vector<SDL_Rect> areas;
    if (remade || !now.SameAs(beneathHeld_)) {
        if (!remade && now.Damage(beneathHeld_, width, height, areas)) {
            for (const SDL_Rect& a : areas)
                Replay(now, beneath_.texture, &a);
        } else {
            Replay(now, beneath_.texture, nullptr);
        }
        // Redrawn pixels get a new number, because texture and rectangles of the copy stay equal;
        // without it the composed frame would look unchanged. Both textures take their numbers
        // from this one counter.
        beneathVersion_ = nextVersion_++;
    }
    beneathHeld_ = std::move(now);
    return true;
}

bool LayerCache::KeepInside(const DrawList& recorded, const std::vector<size_t>& held, const SDL_Rect& inside,
                            int width, int height) {
    bool remade = false;
    if (!Ready(inside_, width, height, remade))
        return false;
    bool current = !remade && held.size() == held_.size() && SDL_RectEquals(&inside, &heldInside_);
    for (size_t k = 0; current && k < held.size(); ++k)
        current = recorded.commands_[held[k]] == held_[k];
    if (current)
        return true;
    // Drawn where they are on the screen, so that every copy lands on the same pixels; only the panel's
    // inside is used, where nothing beneath the panel shows.
    DrawList layer;
    layer.Begin(recorded.background_);
    held_.clear();
    for (size_t i : held)
        held_.push_back(recorded.commands_[i]);
    layer.commands_ = held_;
    Replay(layer, inside_.texture, nullptr);
    heldInside_ = inside;
    insideVersion_ = nextVersion_++;
    ++layerDraws_;
    return true;
}

// The result refers to `recorded` or to composed_, which a later call may overwrite.
const DrawList& LayerCache::Compose(const DrawList& recorded, int width, int height,
                                    const SpriteCache& sprites) {
    heldCount_ = 0;
    keptBeneath_ = false;
    const std::vector<Command>& commands = recorded.commands_;
    // The dates in since_ fit only the list last tracked, and only while drops() equals the epoch
    // given to Track, so that is the number Track must be passed.
    if (!enabled_ || commands.size() > kMostCommands || since_.size() != commands.size() ||
        sprites.drops() != epoch_)
        return recorded;
    // A command first recorded in frame 10 is still from frame 18 on, its ninth alike recording.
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
        // On a 1280 x 720 screen (921600 pixels) the inside needs at least 115200 pixels, such as
        // 480 x 240.
        if (SDL_IntersectRect(&opaque, &screen, &inside) && Area(inside) * 8 >= Area(screen))
            panel = i;
    }
    if (panel == commands.size())
        return recorded;

    // Beneath it: kept when there is much blending to save (the dimmed screen).
    int64_t blendedBeneath = 0;
    for (size_t i = 0; i < panel; ++i)
        if (commands[i].blend != SDL_BLENDMODE_NONE)
            blendedBeneath += Area(commands[i].dst);
    // Areas add up regardless of overlap or clip: at 1280 x 720 the threshold is 460800 blended
    // pixels, and one full-screen dimming alone brings 921600.
    const bool keepBeneath = blendedBeneath * 2 >= Area(screen);

    // Over its inside: the still commands wholly inside it; the others are drawn over it, in their
    // order, as long as no command the layer holds lies over one of them.
    std::vector<size_t> held{panel}, lifted;
    std::vector<SDL_Rect> liftedCovers;
    // One past the last held command. With the panel at 10, held 11, 12 and 15, and changing 13,
    // 14 and 16, it ends at 16: 13 and 14 stay lifted, while 16 comes with the tail of the
    // recorded list and would be drawn twice if it stayed lifted too.
    size_t end = panel + 1;
    for (size_t i = panel + 1; i < commands.size(); ++i) {
        const SDL_Rect cover = commands[i].Covers();
        // The layer is copied before the lifted commands are drawn, so a held command lying over a
        // lifted one would end up beneath it.
        const bool overLifted = std::any_of(liftedCovers.begin(), liftedCovers.end(), [&](const SDL_Rect& r) {
            return SDL_HasIntersection(&r, &cover);
        });
        if (Inside(cover, inside) && still(i)) {
            if (overLifted)
                break;  // a still command over a changing one: the layer ends below it
            held.push_back(i);
            end = i + 1;
            continue;
        }
        // A command that misses the inside needs no entry in liftedCovers: held commands stay
        // within the inside and cannot overlap it.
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
    const bool keepInside = held.size() >= 1 + kFewestHeld;
    if (!keepBeneath && !keepInside)
        return recorded;

    composed_.Begin(recorded.background_);
    composed_.SetTextureSerial(recorded.textureSerial_);
    std::vector<Command>& out = composed_.commands_;
    auto copyOf = [&](SDL_Texture* texture, const SDL_Rect& r, uint64_t version) {
        Command c;
        c.texture = texture;
        c.src = r;
        c.hasSrc = true;
        c.dst = SDL_FRect{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                          static_cast<float>(r.h)};
        c.color = SDL_Color{255, 255, 255, 255};
        c.blend = SDL_BLENDMODE_NONE;
        c.version = version;
        out.push_back(c);
    };
    const auto at = [&](size_t i) { return commands.begin() + static_cast<std::ptrdiff_t>(i); };
    if (keepBeneath && KeepBeneath(recorded, panel, width, height)) {
        copyOf(beneath_.texture, screen, beneathVersion_);
        keptBeneath_ = true;
    } else {
        out.assign(commands.begin(), at(panel));
    }
    if (keepInside && KeepInside(recorded, held, inside, width, height)) {
        // The panel itself still goes out, for its edge around the inside; the layer then covers
        // the middle, and the lifted commands follow on top.
        out.push_back(commands[panel]);
        copyOf(inside_.texture, inside, insideVersion_);
        for (size_t i : lifted)
            out.push_back(commands[i]);
        out.insert(out.end(), at(end), commands.end());
        heldCount_ = held.size() - 1;
    } else {
        out.insert(out.end(), at(panel), commands.end());
    }
    return composed_;
}

}  // namespace engine
