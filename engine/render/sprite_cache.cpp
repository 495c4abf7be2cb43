#include "engine/render/sprite_cache.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/content_library.hpp"
#include "engine/core/log.hpp"
#include "engine/core/run_context.hpp"
#include "engine/render/render_limits.hpp"
#include "engine/render/sprite_file.hpp"

namespace engine {

SpriteCache::SpriteCache(SDL_Renderer* renderer, size_t capacity)
    : renderer_(renderer), capacity_(capacity) {}

SpriteCache::~SpriteCache() {
    Clear();
}

void SpriteCache::Clear() {
    for (auto& [key, e] : entries_)
        SDL_DestroyTexture(e.texture);
    ReleaseRetired();
    drops_ += entries_.size();
    entries_.clear();
    opaque_.clear();
    opaqueInset_.clear();
}

void SpriteCache::ReleaseRetired() {
    for (SDL_Texture* t : retired_)
        SDL_DestroyTexture(t);
    retired_.clear();
}

int SpriteCache::Bucket(int px) {
    if (px <= 8)
        return 8;
    int p = 1;
    while (p * 2 <= px)
        p *= 2;
    int step = std::max(1, p / 4);
    return (px + step - 1) / step * step;
}

const std::string* SpriteCache::Source(const std::string& name) {
    auto it = sources_.find(name);
    if (it != sources_.end())
        return &it->second;
    if (failed_.count(name))
        return nullptr;
    std::string path;
    try {
        path = RunContext::Current().content().Resolve("sprites/" + name + ".svg");
    } catch (const ContentError&) {
        path.clear();
    }
    std::string error = "not a content path";
    std::optional<std::string> bytes = path.empty() ? std::nullopt : SpriteFile::Read(path, error);
    if (!bytes) {
        failed_.insert(name);
        Log::Error("cannot read sprite '" + name + "'" + (path.empty() ? "" : " from " + path) + ": " +
                   error);
        return nullptr;
    }
    paths_[name] = path;
    return &sources_.emplace(name, std::move(*bytes)).first->second;
}

namespace {
/// Turns a 32-bit surface clockwise by quarter turns; frees `src` and returns the turned copy.
SDL_Surface* TurnClockwise(SDL_Surface* src, int turns) {
    if (turns == 0)
        return src;
    int w = src->w, h = src->h;
    bool swap = turns % 2 != 0;
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, swap ? h : w, swap ? w : h, 32, src->format->format);
    if (!dst)
        return src;
    SDL_LockSurface(src);
    SDL_LockSurface(dst);
    for (int y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + y * src->pitch);
        for (int x = 0; x < w; ++x) {
            int dx = x, dy = y;
            if (turns == 1) {
                dx = h - 1 - y;
                dy = x;
            } else if (turns == 2) {
                dx = w - 1 - x;
                dy = h - 1 - y;
            } else {
                dx = y;
                dy = w - 1 - x;
            }
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch)[dx] = row[x];
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(src);
    SDL_FreeSurface(src);
    return dst;
}

/// Stretches a 32-bit surface to `w` x `h` (linear filtering, as the renderer would while copying);
/// frees `src` and returns the stretched copy.
SDL_Surface* Stretch(SDL_Surface* src, int w, int h) {
    if (src->w == w && src->h == h)
        return src;
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, src->format->format);
    if (!dst)
        return src;
    if (SDL_SoftStretchLinear(src, nullptr, dst, nullptr) != 0 &&
        SDL_SoftStretch(src, nullptr, dst, nullptr) != 0) {
        SDL_FreeSurface(dst);
        return src;
    }
    SDL_FreeSurface(src);
    return dst;
}

/// The one call of SDL_image's SVG rasterizer. Kept out of line, as is its caller below: SDL_image keeps
/// 16 bytes of every SVG it cannot draw, and the leak check's suppression (tests/lsan.supp) names
/// `RasterizeSvgBytes`, the frame its fast unwinder shows for that leak (it skips the library's frames
/// and this one).
[[gnu::noinline]] SDL_Surface* CallSvgRasterizer(SDL_RWops* rw, int w, int h) {
    return IMG_LoadSizedSVG_RW(rw, w, h);
}

/// The SVG `svg` rasterized at `w` x `h` (in its own proportions), or nullptr with SDL's error set.
[[gnu::noinline]] SDL_Surface* RasterizeSvgBytes(const std::string& svg, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw)
        return nullptr;
    SDL_Surface* surface = CallSvgRasterizer(rw, w, h);
    SDL_RWclose(rw);
    return surface;
}

/// True once the player has closed the window (or the system asked the app to end): the event waits in
/// the queue for the frame loop, which only reads it between frames. Reading the platform's events here
/// keeps the close from waiting behind a frame of many large pictures.
bool WindowClosing() {
    SDL_PumpEvents();
    SDL_Event e;
    return SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0 ||
           SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_APP_TERMINATING, SDL_APP_TERMINATING) > 0;
}

#if !defined(__EMSCRIPTEN__)
/// Pictures at least this many pixels are rasterized on a worker while the window is watched: the
/// heaviest sprite a file may hold takes over a second at the largest texture size.
constexpr int64_t kWatchedPixels = 512 * 512;

/// A rasterization handed to a worker, shared until both sides are done with it.
struct SvgJob {
    std::string svg;
    int w = 0, h = 0;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool abandoned = false;  // the game is ending: the worker frees what it makes
    SDL_Surface* surface = nullptr;
    std::string error;
};
#endif

/// The SVG rasterized as RasterizeSvgBytes does, with `closing` set when the window was closed on the
/// way: then the game ends without waiting for the picture (nullptr), which the worker finishes and frees
/// on its own, unless it was done already.
SDL_Surface* RasterizeWatchingTheWindow(const std::string& svg, int w, int h, bool& closing) {
    closing = WindowClosing();
    if (closing)
        return nullptr;
#if defined(__EMSCRIPTEN__)
    // The browser build has no threads; its page ends the game itself.
    return RasterizeSvgBytes(svg, w, h);
#else
    if (static_cast<int64_t>(w) * h < kWatchedPixels)
        return RasterizeSvgBytes(svg, w, h);
    auto job = std::make_shared<SvgJob>();
    job->svg = svg;
    job->w = w;
    job->h = h;
    std::thread([job] {
        SDL_Surface* surface = RasterizeSvgBytes(job->svg, job->w, job->h);
        std::lock_guard<std::mutex> lock(job->mutex);
        if (job->abandoned) {
            SDL_FreeSurface(surface);
            return;
        }
        job->surface = surface;
        if (!surface)
            job->error = SDL_GetError();  // SDL's error is the worker's own
        job->done = true;
        job->finished.notify_one();
    }).detach();
    std::unique_lock<std::mutex> lock(job->mutex);
    while (!job->finished.wait_for(lock, std::chrono::milliseconds(10), [&] { return job->done; })) {
        lock.unlock();
        closing = WindowClosing();
        lock.lock();
        if (closing && !job->done) {
            job->abandoned = true;
            return nullptr;
        }
    }
    if (!job->surface)
        SDL_SetError("%s", job->error.c_str());
    return job->surface;
#endif
}

bool AllOpaque(SDL_Surface* s) {
    uint32_t a = s->format->Amask;
    if (a == 0)
        return true;
    SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w && opaque; ++x)
            opaque = (row[x] & a) == a;
    }
    SDL_UnlockSurface(s);
    return opaque;
}
/// How many pixels of the surface's edge, all round, hold every pixel that is not opaque; the side or
/// more when no opaque inside is left.
int SeeThroughInset(SDL_Surface* s) {
    const uint32_t a = s->format->Amask;
    if (a == 0)
        return 0;
    SDL_LockSurface(s);
    int inset = 0;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        const int fromTopOrBottom = std::min(y, s->h - 1 - y);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & a) != a)
                inset = std::max(inset, std::min({x, s->w - 1 - x, fromTopOrBottom}) + 1);
    }
    SDL_UnlockSurface(s);
    return inset;
}
}  // namespace

SDL_Rect SpriteCache::OpaqueInside(SDL_Texture* texture, const SDL_FRect& dst) const {
    const SDL_Rect none{0, 0, 0, 0};
    int inset = 0;
    if (!opaque_.count(texture)) {
        auto it = opaqueInset_.find(texture);
        if (it == opaqueInset_.end())
            return none;
        inset = it->second;
    }
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0)
        return none;
    // A texture pixel reaches a pixel and a bit of the screen when scaled, and the linear filter reads
    // one texture pixel beyond: the inside keeps that far from the see-through edge, and a pixel more.
    const float ix = static_cast<float>(inset + 1) * dst.w / static_cast<float>(tw) + 1.0f;
    const float iy = static_cast<float>(inset + 1) * dst.h / static_cast<float>(th) + 1.0f;
    const int x0 = static_cast<int>(std::ceil(dst.x + ix)), y0 = static_cast<int>(std::ceil(dst.y + iy));
    const int x1 = static_cast<int>(std::floor(dst.x + dst.w - ix));
    const int y1 = static_cast<int>(std::floor(dst.y + dst.h - iy));
    if (x1 <= x0 || y1 <= y0)
        return none;
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

SDL_Texture* SpriteCache::Find(const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end())
        return nullptr;
    it->second.lastUse = ++uses_;
    return it->second.texture;
}

SDL_Texture* SpriteCache::Get(const std::string& name, int widthPx, int heightPx, int quarterTurns,
                              bool exact) {
    int turns = ((quarterTurns % 4) + 4) % 4;
    int w = std::max(1, widthPx), h = std::max(1, heightPx);
    // A sprite drawn larger than a texture may be is rasterized at the largest size, in its drawn
    // proportions, and scaled up while copied.
    if (int side = std::max(w, h); side > RenderLimits::kMaxTextureSide) {
        double k = static_cast<double>(RenderLimits::kMaxTextureSide) / side;
        w = std::clamp(static_cast<int>(w * k), 1, RenderLimits::kMaxTextureSide);
        h = std::clamp(static_cast<int>(h * k), 1, RenderLimits::kMaxTextureSide);
    }
    Key key = exact ? Key{name, w, h, turns} : Key{name, Bucket(w), Bucket(h), turns};
    if (SDL_Texture* t = Find(key))
        return t;
    return Rasterize(key);
}

SDL_Texture* SpriteCache::Rasterize(const Key& key) {
    const std::string& name = key.name;
    const std::string* src = Source(name);
    if (!src)
        return nullptr;
    // A turned sprite is rasterized upright (sides swapped for odd turns), then turned in memory.
    bool swap = key.turns % 2 != 0;
    bool closing = false;
    SDL_Surface* surface =
        RasterizeWatchingTheWindow(*src, swap ? key.h : key.w, swap ? key.w : key.h, closing);
    if (closing) {
        // The window is closing: nothing more is drawn, and the picture is not at fault.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    ++rasterizations_;
    if (!surface) {
        failed_.insert(name);
        sources_.erase(name);
        Log::Error("cannot draw sprite '" + name + "' from " + paths_.at(name) + ": " + SDL_GetError());
        return nullptr;
    }
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = converted;
        if (!surface)
            return nullptr;
    }
    // The rasterizer keeps the picture's proportions; a sprite drawn in others is stretched here once,
    // so that the texture has the asked size and is copied without scaling.
    surface = Stretch(surface, swap ? key.h : key.w, swap ? key.w : key.h);
    surface = TurnClockwise(surface, key.turns);
    bool opaque = AllOpaque(surface);
    const int inset = opaque ? 0 : SeeThroughInset(surface);
    const bool hasInside = !opaque && 2 * inset < std::min(surface->w, surface->h);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture)
        return nullptr;
    if (opaque)
        opaque_.insert(texture);
    if (hasInside)
        opaqueInset_[texture] = inset;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // Past the capacity the least recently used go (a scan, only when a picture was just rasterized).
    while (entries_.size() >= capacity_ && !entries_.empty()) {
        auto old = std::min_element(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        opaque_.erase(old->second.texture);
        opaqueInset_.erase(old->second.texture);
        // The frame being recorded may already use it: it goes once that frame is drawn.
        retired_.push_back(old->second.texture);
        entries_.erase(old);
        ++drops_;
    }
    entries_.emplace(key, Entry{texture, ++uses_});
    return texture;
}

}  // namespace engine
