#pragma once
#include <SDL.h>

#include <vector>

#include "engine/render/chunk_cache.hpp"

namespace engine {

class Scene;
class SpriteCache;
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
    /// Drawn frames the world's pixels per unit must hold before sprites use exact-size textures.
    static constexpr int kSteadyFrames = 30;
    float lastPpu_ = 0.0f;
    int steadyFrames_ = 0;
};

}  // namespace engine
