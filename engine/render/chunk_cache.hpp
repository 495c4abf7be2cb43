#pragma once
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/draw_list.hpp"

namespace engine {

/// The world's still sprites drawn once into textures, in square chunks fixed in world pixels, so that
/// a frame copies a few chunks instead of hundreds of sprites. A sprite is still once it has been drawn
/// alike (texture, place, tint) for a few frames; anything else is drawn live, every frame. A chunk holds
/// its still sprites from the bottom of the drawing order up to the first live sprite that reaches it;
/// the still ones above that are drawn live over the chunk, clipped to it, so the picture is exactly the
/// one drawing every sprite would give. A chunk is drawn again only when what it holds changes.
class ChunkCache {
  public:
    /// One sprite as the frame draws it, in drawing order.
    struct Sprite {
        /// Tells sprites apart from frame to frame (the renderer's creation serial).
        uint64_t id = 0;
        SDL_Texture* texture = nullptr;
        /// Screen pixels, y down.
        SDL_FRect dst{};
        SDL_Color tint{255, 255, 255, 255};
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        double angle = 0.0;
        int flip = SDL_FLIP_NONE;
        /// Copied unscaled and unturned onto whole pixels: `dst` is `world` moved by the view's offset.
        /// Only such sprites can be kept in a chunk.
        bool pinned = false;
        /// Where it stands in world pixels (pinned sprites only).
        SDL_Rect world{};
    };
    /// How world pixels map to the screen this frame.
    struct View {
        /// Screen pixel of the world pixel (0, 0).
        int offsetX = 0, offsetY = 0;
        int width = 0, height = 0;
        /// Pixels per world unit: chunks drawn at another scale are dropped.
        float pixelsPerUnit = 0.0f;
        /// What the frame is cleared to, under every sprite.
        SDL_Color background{0, 0, 0, 255};
        /// Changes whenever a sprite texture may have been freed (its address could be reused).
        uint64_t textureEpoch = 0;
    };
    /// Side of a chunk in pixels.
    static constexpr int kChunkSize = 256;
    /// Pixels around the screen within which the caller passes sprites too, so that they are known as
    /// still before the view scrolls onto them.
    static constexpr int kTrackMargin = kChunkSize;
    /// Frames a sprite must be drawn alike before it counts as still.
    static constexpr uint64_t kSettleFrames = 8;

    /// Chunk textures are made in `format` (the screen's, so that blending in them is the same).
    ChunkCache(SDL_Renderer* renderer, uint32_t format);
    ~ChunkCache();
    ChunkCache(const ChunkCache&) = delete;
    ChunkCache& operator=(const ChunkCache&) = delete;

    /// Adds the world's frame to `list`: the chunks under the screen, then the live sprites (and the
    /// still ones above them) in drawing order. Draws the chunks whose contents changed. Disabled, or
    /// with `steady` false (the view is zooming), it adds every sprite as it is.
    void Record(const std::vector<Sprite>& sprites, const View& view, bool steady, DrawList& list);
    /// Forgets every chunk (their textures' contents were lost, or the renderer goes).
    void Clear();
    /// Off: every sprite is drawn live (the picture is the same).
    void SetEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

    size_t chunkCount() const { return chunks_.size(); }
    /// How many times a chunk was drawn.
    uint64_t chunkDraws() const { return chunkDraws_; }
    /// Sprites drawn live in the last recorded frame (including still ones over a live one).
    size_t liveCopies() const { return liveCopies_; }
    /// Sprites that counted as still in the last recorded frame.
    size_t stillSprites() const { return stillSprites_; }

  private:
    /// What a still sprite looks like in a chunk; equal keys draw equal pixels.
    struct Key {
        uint64_t id = 0;
        SDL_Texture* texture = nullptr;
        SDL_Rect world{};
        SDL_Color tint{};
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        int flip = SDL_FLIP_NONE;
        bool operator==(const Key& o) const;
    };
    struct History {
        Key key;
        uint64_t since = 0;  // frame since which it is drawn alike
    };
    struct Chunk {
        SDL_Texture* texture = nullptr;
        std::vector<Key> held;  // the still sprites drawn into it, in order
        uint64_t version = 0;
        uint64_t seen = 0;
    };
    /// One chunk under the screen this frame.
    struct Visible {
        int cx = 0, cy = 0;
        Chunk* chunk = nullptr;
        std::vector<int> members;  // sprites reaching it, in drawing order
        size_t held = 0;           // how many of the first members it holds
    };
    static Key KeyOf(const Sprite& s);
    static int64_t ChunkId(int cx, int cy);
    /// Marks which sprites are still.
    void Settle(const std::vector<Sprite>& sprites);
    Chunk& ChunkAt(int cx, int cy);
    void Draw(Chunk& chunk, int cx, int cy, const std::vector<Sprite>& sprites, const Visible& v);
    void DropUnseen();
    void AddLive(const Sprite& s, const SDL_Rect* clip, DrawList& list);

    SDL_Renderer* renderer_;
    uint32_t format_;
    bool enabled_ = true;
    uint64_t frame_ = 0;
    float pixelsPerUnit_ = 0.0f;
    SDL_Color background_{0, 0, 0, 0};
    uint64_t textureEpoch_ = 0;
    uint64_t nextVersion_ = 1;
    uint64_t chunkDraws_ = 0;
    size_t liveCopies_ = 0;
    size_t stillSprites_ = 0;
    // How the last frame's sprites were drawn, in its order; a sprite missing from it starts settling.
    std::vector<History> history_, nextHistory_;
    std::unordered_map<uint64_t, size_t>
        historyIndex_;  // id to place in history_, made when the order changed
    std::unordered_map<int64_t, Chunk> chunks_;
    std::vector<bool> still_;
    std::vector<Visible> visible_;
    std::vector<std::pair<int, int>> spills_;  // (sprite, visible chunk) drawn live over a chunk
};

}  // namespace engine
