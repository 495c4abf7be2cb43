#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

/// SVG sprites rasterized on demand at the pixel size they are drawn, kept as textures. Sizes are
/// rounded up to a few steps per doubling so that a zoom reuses textures, and the least recently used
/// textures are dropped past a fixed count.
class SpriteCache {
  public:
    explicit SpriteCache(SDL_Renderer* renderer, size_t capacity = 384);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// The texture of `name` for drawing about `widthPx` x `heightPx` pixels, or nullptr when the sprite
    /// cannot be read (logged once per name).
    SDL_Texture* Get(const std::string& name, int widthPx, int heightPx);
    /// The pixel size a request is rasterized at: the smallest step at or above `px`.
    static int Bucket(int px);

    size_t textureCount() const { return entries_.size(); }
    /// How many times an SVG was rasterized (cache misses).
    uint64_t rasterizations() const { return rasterizations_; }
    void Clear();

  private:
    struct Key {
        std::string name;
        int w, h;
        bool operator<(const Key& o) const {
            if (w != o.w)
                return w < o.w;
            if (h != o.h)
                return h < o.h;
            return name < o.name;
        }
    };
    struct Entry {
        SDL_Texture* texture;
        std::list<Key>::iterator lru;
    };
    const std::string* Source(const std::string& name);

    SDL_Renderer* renderer_;
    size_t capacity_;
    std::map<Key, Entry> entries_;
    std::list<Key> lru_;  // most recent first
    std::unordered_map<std::string, std::string> sources_;
    std::set<std::string> failed_;
    uint64_t rasterizations_ = 0;
};

}  // namespace engine
