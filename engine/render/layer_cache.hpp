#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/draw_list.hpp"

namespace engine {

class SpriteCache;

/// A large window and what lies beneath it kept as textures, for frames drawn whole (a renderer that
/// does not keep its picture, a screenshot), so that a frame with the shop, the bank or the carriage open
/// copies two pictures instead of blending the dimmed screen and every tile, icon and outlined label
/// again. The window is found by its panel: a still, plain copy whose texture has an opaque inside (what
/// lies beneath it does not show through there) of at least an eighth of the screen.
/// - Beneath the panel (the world, the bar, the dimming): one screen-sized texture, drawn again only in
///   the areas where its commands changed (a cloud drifting, a counter counting).
/// - Over the panel's inside: the still commands after the panel that lie wholly inside it, up to the
///   first still command that reaches a changing one, drawn once into a texture at their screen places
///   and copied over the inside; the changing commands it leaves out (a label counting, anything reaching
///   past the inside) are drawn over it in their order.
/// A command is still once it has been recorded alike, at the same place in the frame, for a few frames.
/// The picture is exactly the one of drawing every command as recorded.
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

    /// After each recorded frame: which of its commands are still. `textureEpoch` changes whenever a
    /// texture may have been freed (a new one could take its address), making every command new.
    void Track(const DrawList& list, uint64_t textureEpoch);
    /// The frame to draw whole for `recorded` (the frame last tracked) on a `width` x `height` screen:
    /// `recorded` itself, or where a window is open one that copies the kept textures in place of the
    /// commands they hold, drawing into them first what changed. `sprites` tells which textures are
    /// opaque where.
    const DrawList& Compose(const DrawList& recorded, int width, int height, const SpriteCache& sprites);
    /// Forgets the layer (its texture's contents were lost, or the renderer goes).
    void Clear();
    /// Off: every command is drawn as recorded (the picture is the same).
    void SetEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

    /// How many times the window's inside was drawn into its texture.
    uint64_t layerDraws() const { return layerDraws_; }
    /// Commands the last composed frame took from the window's inside (0: it was not kept).
    size_t heldCommands() const { return heldCount_; }
    /// Whether the last composed frame copied what lies beneath the window from its texture.
    bool keptBeneath() const { return keptBeneath_; }

  private:
    using Command = DrawList::Command;
    /// A screen-sized texture to draw into.
    struct Target {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    /// Makes `t` a `width` x `height` texture; false when the renderer cannot. `remade` tells that its
    /// pixels are new.
    bool Ready(Target& t, int width, int height, bool& remade);
    /// Brings the texture of what lies beneath the panel (the first `count` commands) up to date.
    bool KeepBeneath(const DrawList& recorded, size_t count, int width, int height);
    /// Brings the texture of the panel's inside up to date with the commands `held` (the panel first).
    bool KeepInside(const DrawList& recorded, const std::vector<size_t>& held, const SDL_Rect& inside,
                    int width, int height);
    void Replay(const DrawList& list, SDL_Texture* target, const SDL_Rect* clip);

    SDL_Renderer* renderer_;
    uint32_t format_;
    bool enabled_ = true;
    uint64_t frame_ = 0;
    uint64_t nextVersion_ = 1;
    uint64_t layerDraws_ = 0;
    size_t heldCount_ = 0;
    bool keptBeneath_ = false;
    // The last frame as recorded, and since which frame each of its commands is recorded alike.
    std::vector<Command> last_;
    std::vector<uint64_t> since_;
    SDL_Color lastBackground_{0, 0, 0, 0};
    uint64_t epoch_ = 0;
    // What lies beneath the panel, as its texture holds it.
    Target beneath_;
    DrawList beneathHeld_;
    uint64_t beneathVersion_ = 0;
    // The panel's inside: the panel, the commands over it, the inside copied.
    Target inside_;
    std::vector<Command> held_;
    SDL_Rect heldInside_{0, 0, 0, 0};
    uint64_t insideVersion_ = 0;
    // The frame composed for drawing.
    DrawList composed_;
};

}  // namespace engine
