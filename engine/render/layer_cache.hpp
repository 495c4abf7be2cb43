#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/draw_list.hpp"

namespace engine {

class SpriteCache;

/// A large window's still inside kept as one texture, so that a frame with the shop, the bank or the
/// carriage open copies one picture instead of blending every tile, icon and outlined label again. The
/// window is found by its panel: a copy whose texture has an opaque inside (what lies beneath it does not
/// show through there) of at least an eighth of the screen. The layer holds the still commands after the
/// panel that lie wholly inside it, up to the first still command that reaches a changing one; it is
/// copied over the panel's inside, and the changing commands it leaves out (a counter counting, a button
/// that flashes, anything reaching past the inside) are drawn over it in their order, so the picture is
/// exactly the one of drawing every command. A command is still once it has been recorded alike, at the
/// same place in the frame, for a few frames; the layer is drawn again only when what it holds changes.
class LayerCache {
  public:
    /// Frames a command must be recorded alike before it counts as still.
    static constexpr uint64_t kSettleFrames = 8;
    /// Most changing commands drawn over the layer.
    static constexpr size_t kMostLifted = 32;

    /// The layer's texture is made in `format` (the screen's, so that blending in it is the same).
    LayerCache(SDL_Renderer* renderer, uint32_t format);
    ~LayerCache();
    LayerCache(const LayerCache&) = delete;
    LayerCache& operator=(const LayerCache&) = delete;

    /// Most commands of a frame looked at for a panel.
    static constexpr size_t kMostCommands = 4096;
    /// Fewest commands a layer holds: fewer are cheaper drawn as they are.
    static constexpr size_t kFewestHeld = 4;

    /// Takes the frame recorded in `list` (a `width` x `height` screen) and, where a panel's inside holds
    /// enough still commands, puts the layer's copy in their place, drawing the layer first when they
    /// changed. `sprites` tells which textures are opaque where; a texture it dropped may come back at
    /// the same address, so its drops make every command new.
    void Apply(DrawList& list, int width, int height, const SpriteCache& sprites);
    /// Forgets the layer (its texture's contents were lost, or the renderer goes).
    void Clear();
    /// Off: every command is drawn as recorded (the picture is the same).
    void SetEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

    /// How many times the layer was drawn.
    uint64_t layerDraws() const { return layerDraws_; }
    /// Commands the last frame took from the layer (0: it was not used).
    size_t heldCommands() const { return heldCount_; }

  private:
    using Command = DrawList::Command;

    SDL_Renderer* renderer_;
    uint32_t format_;
    bool enabled_ = true;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    uint64_t frame_ = 0;
    uint64_t version_ = 0;
    uint64_t layerDraws_ = 0;
    size_t heldCount_ = 0;
    // The last frame as recorded, and since which frame each of its commands is recorded alike.
    std::vector<Command> last_;
    std::vector<uint64_t> since_;
    SDL_Color lastBackground_{0, 0, 0, 0};
    uint64_t lastEpoch_ = 0;
    // What the layer's texture holds: the panel, the commands over it, and the inside copied.
    std::vector<Command> held_;
    SDL_Rect heldInside_{0, 0, 0, 0};
    SDL_Color heldBackground_{0, 0, 0, 0};
    uint64_t heldEpoch_ = 0;
};

}  // namespace engine
