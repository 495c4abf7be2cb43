#include "engine/render/sprite_cache.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

SpriteCache::SpriteCache(SDL_Renderer* renderer, size_t capacity)
    : renderer_(renderer), capacity_(capacity) {}

SpriteCache::~SpriteCache() {
    Clear();
}

void SpriteCache::Clear() {
    for (auto& [key, e] : entries_)
        SDL_DestroyTexture(e.texture);
    entries_.clear();
    lru_.clear();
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
    Engine* engine = Engine::Current();
    std::string path;
    try {
        if (engine)
            path = engine->content().Resolve("sprites/" + name + ".svg");
    } catch (const ContentError&) {
        path.clear();
    }
    size_t size = 0;
    void* data = path.empty() ? nullptr : SDL_LoadFile(path.c_str(), &size);
    if (!data) {
        failed_.insert(name);
        Log::Error("cannot read sprite '" + name + "'" + (path.empty() ? "" : " from " + path));
        return nullptr;
    }
    std::string bytes(static_cast<const char*>(data), size);
    SDL_free(data);
    return &sources_.emplace(name, std::move(bytes)).first->second;
}

SDL_Texture* SpriteCache::Get(const std::string& name, int widthPx, int heightPx) {
    Key key{name, Bucket(std::max(1, widthPx)), Bucket(std::max(1, heightPx))};
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        return it->second.texture;
    }
    const std::string* src = Source(name);
    if (!src)
        return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(src->data(), static_cast<int>(src->size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, key.w, key.h) : nullptr;
    if (rw)
        SDL_RWclose(rw);
    ++rasterizations_;
    if (!surface) {
        failed_.insert(name);
        sources_.erase(name);
        Log::Error("cannot draw sprite '" + name + "': " + SDL_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture)
        return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    while (entries_.size() >= capacity_ && !lru_.empty()) {
        auto old = entries_.find(lru_.back());
        if (old != entries_.end()) {
            SDL_DestroyTexture(old->second.texture);
            entries_.erase(old);
        }
        lru_.pop_back();
    }
    lru_.push_front(key);
    entries_.emplace(key, Entry{texture, lru_.begin()});
    return texture;
}

}  // namespace engine
