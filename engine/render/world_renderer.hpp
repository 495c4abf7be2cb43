#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/core/vector.hpp"
#include "engine/render/chunk_cache.hpp"

namespace engine {

class Scene;
class SpriteCache;
class SpriteRenderer;
class DrawList;

/// Draws the world of a scene through its main camera into a frame's draw list: each sprite culled
/// against the screen, given its texture, and handed to the chunk cache, which keeps the still ones as
/// pictures. While the view keeps its scale the world is drawn on whole pixels.
class WorldRenderer {
  public:
    WorldRenderer(SpriteCache& sprites, ChunkCache& chunks) : sprites_(sprites), chunks_(chunks) {}

    /// Adds the world of `scene`, as the main camera sees it on a `width` x `height` pixel target
    /// cleared to `background`, to `list`. Without a main camera nothing is added.
    void Record(const Scene& scene, int width, int height, SDL_Color background, DrawList& list);

  private:
    SpriteCache& sprites_;
    ChunkCache& chunks_;
    std::vector<ChunkCache::Sprite> worldSprites_;  // the world's sprites of the frame being made
    /// A sprite on the screen as the frame found it, with what it is sorted by.
    struct Placed {
        int order = 0;
        uint64_t serial = 0;
        SpriteRenderer* renderer = nullptr;
        Vector3 position, scale;                 // drawn position and scale in the world
        float wPx = 0, hPx = 0, cx = 0, cy = 0;  // its size and centre on the screen
    };
    std::vector<Placed> placed_;
    /// Drawn frames the world's pixels per unit must hold before sprites use exact-size textures.
    static constexpr int kSteadyFrames = 30;
    float lastPpu_ = 0.0f;
    int steadyFrames_ = 0;
};

}  // namespace engine
