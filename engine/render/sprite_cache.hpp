#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

/// SVG sprites rasterized on demand at the pixel size they are drawn, kept as textures. Sizes are
/// rounded up to a few steps per doubling so that a zoom reuses textures; while the view holds its scale
/// the caller may ask for exact sizes, which the software renderer copies without scaling.
/// Quarter turns can be baked into a texture, and fully opaque textures are known so that they can be
/// copied without blending. The least recently used textures are dropped past a fixed count.
class SpriteCache {
  public:
    explicit SpriteCache(SDL_Renderer* renderer, size_t capacity = 384);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// The texture of `name` for drawing about `widthPx` x `heightPx` pixels, or nullptr when the sprite
    /// cannot be read (logged once per name).
    /// `quarterTurns` turns the picture clockwise by that many quarter turns in the texture itself;
    /// `exact` rasterizes at exactly the asked size instead of the next step.
    SDL_Texture* Get(const std::string& name, int widthPx, int heightPx, int quarterTurns = 0,
                     bool exact = false);
    /// True when every pixel of the texture is opaque, so it can be copied without blending.
    bool IsOpaque(SDL_Texture* texture) const { return opaque_.count(texture) != 0; }
    /// The screen pixels that copying the texture unturned into `dst` fills with its opaque inside (a
    /// panel's face within its rounded, see-through edge): what lies beneath them does not show. Empty
    /// when the texture has no such inside.
    SDL_Rect OpaqueInside(SDL_Texture* texture, const SDL_FRect& dst) const;
    /// The pixel size a request is rasterized at: the smallest step at or above `px`.
    static int Bucket(int px);

    size_t textureCount() const { return entries_.size(); }
    /// How many times an SVG was rasterized (cache misses).
    uint64_t rasterizations() const { return rasterizations_; }
    /// How many textures were dropped; while it holds, a texture address means the same picture.
    uint64_t drops() const { return drops_; }
    /// Destroys the textures dropped from the cache since the last call; the window calls it once the
    /// frame that may still use them has been drawn.
    void ReleaseRetired();
    void Clear();

  private:
    struct Key {
        std::string name;
        int w, h;
        int turns = 0;  // quarter turns clockwise baked into the texture
        bool operator==(const Key& o) const = default;
    };
    /// A frame asks for every sprite on the screen: found by hash, not down a tree of string compares.
    struct KeyHash {
        size_t operator()(const Key& k) const {
            size_t h = std::hash<std::string>()(k.name);
            for (int v : {k.w, k.h, k.turns})
                h = h * 1000003u ^ static_cast<size_t>(static_cast<unsigned>(v));
            return h;
        }
    };
    struct Entry {
        SDL_Texture* texture;
        uint64_t lastUse;  // the use count when it was last asked for: the smallest goes first
    };
    const std::string* Source(const std::string& name);
    SDL_Texture* Find(const Key& key);
    SDL_Texture* Rasterize(const Key& key);

    SDL_Renderer* renderer_;
    size_t capacity_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    uint64_t uses_ = 0;  // textures asked for so far (a use only writes its entry: no list to reorder)
    std::unordered_map<std::string, std::string> sources_;
    std::unordered_map<std::string, std::string> paths_;  // the file each source was read from
    std::set<std::string> failed_;
    std::unordered_set<SDL_Texture*> opaque_;
    /// Per texture with an opaque inside: how many pixels of its edge all round may see through.
    std::unordered_map<SDL_Texture*, int> opaqueInset_;
    uint64_t rasterizations_ = 0;
    uint64_t drops_ = 0;
    std::vector<SDL_Texture*> retired_;
};

}  // namespace engine
