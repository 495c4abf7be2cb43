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
///
/// A frame in which the view stayed as it was and no sprite came or went places anew only the sprites
/// that changed (SpriteRenderer::changes) and those still in motion; the others keep what the frame
/// before gave them. The result is the one placing every sprite would give.
class WorldRenderer {
  public:
    WorldRenderer(SpriteCache& sprites, ChunkCache& chunks) : sprites_(sprites), chunks_(chunks) {}
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    /// Adds the world of `scene`, as the main camera sees it on a `width` x `height` pixel target
    /// cleared to `background`, to `list`. Without a main camera nothing is added.
    void Record(const Scene& scene, int width, int height, SDL_Color background, DrawList& list);

    /// The world's sprites of the last recorded frame in drawing order, as the chunk cache got them.
    const std::vector<ChunkCache::Sprite>& sprites() const { return worldSprites_; }
    /// Off: every frame places every sprite afresh.
    void SetIncremental(bool on) { incremental_ = on; }
    /// Sprites placed in the last recorded frame: all of them, or only those that changed.
    size_t placedLastFrame() const { return placedLastFrame_; }

    /// Frames a sprite that moved keeps its whole-pixel size for.
    static constexpr int64_t kRestFrames = 2;

  private:
    /// What placing any sprite depends on besides the sprite: the view, the screen and the frame's mode.
    struct Frame {
        float ppu = 0.0f;
        Vector3 cpos;
        int width = 0, height = 0;
        float margin = 0.0f;
        bool exact = false;
        int offsetX = 0, offsetY = 0;
        bool operator==(const Frame& o) const {
            return ppu == o.ppu && cpos.x == o.cpos.x && cpos.y == o.cpos.y && cpos.z == o.cpos.z &&
                   width == o.width && height == o.height && margin == o.margin && exact == o.exact &&
                   offsetX == o.offsetX && offsetY == o.offsetY;
        }
    };
    /// A sprite on the screen as the frame found it, with what it is sorted by.
    struct Placed {
        int order = 0;
        uint64_t serial = 0;
        SpriteRenderer* renderer = nullptr;
        Vector3 position, scale;                 // drawn position and scale in the world
        float wPx = 0, hPx = 0, cx = 0, cy = 0;  // its size and centre on the screen
        int32_t out = -1;                        // its entry in worldSprites_, if it draws
    };
    /// Where `r` lands on the screen at its drawn size; false when it is too small to show, or wholly
    /// off the screen (the bounding circle is enough).
    static bool Place(SpriteRenderer& r, const Frame& f, Placed& at);
    /// What the chunk cache gets for a placed sprite; false when it draws nothing.
    bool Draw(const Placed& sprite, const Frame& f, ChunkCache::Sprite& out);
    /// Places every sprite of `scene`. `followed`: this drawing recorded the frame before and read the
    /// changes since, so that every sprite in motion is among those touched or still moving.
    void RecordWhole(const Scene& scene, const Frame& f, bool followed);
    /// Places only the sprites touched since the last frame and those still moving; false when that
    /// cannot give the frame (a sprite came onto the screen or left it, or changed its order), which
    /// then must be recorded whole.
    bool RecordChanges(const Scene& scene, const Frame& f);
    /// Whether a sprite off the screen may come onto it with nothing touching it again: it may draw, and
    /// it is drawn part way through a move.
    static bool MayComeOn(const SpriteRenderer& r, const Scene& scene);
    /// Whether a sprite just placed must be placed again next frame although nothing touches it.
    bool StillMoving(const SpriteRenderer& r) const;

    SpriteCache& sprites_;
    ChunkCache& chunks_;
    std::vector<ChunkCache::Sprite> worldSprites_;  // the world's sprites of the frame being made
    std::vector<Placed> placed_;                    // the sprites on the screen, in drawing order
    std::vector<SpriteRenderer*> touched_, live_, nextLive_;
    bool incremental_ = true;
    size_t placedLastFrame_ = 0;
    // What the last frame was recorded for: a frame for anything else is recorded whole.
    bool recorded_ = false;
    Frame last_;
    const Scene* scene_ = nullptr;
    const void* camera_ = nullptr;
    uint64_t comings_ = 0, drops_ = 0;
    uint32_t drawing_ = 0;  // the last frame recorded whole, as the renderers' slots name it
    /// Drawn frames the world's pixels per unit must hold before sprites use exact-size textures.
    static constexpr int kSteadyFrames = 30;
    float lastPpu_ = 0.0f;
    int steadyFrames_ = 0;
};

}  // namespace engine
