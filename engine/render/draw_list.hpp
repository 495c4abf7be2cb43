#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

/// One frame's drawing, recorded before it reaches the renderer, so that a frame that would look exactly
/// like the one on the screen can be left undrawn (a paused game, a still view): a phone then idles
/// instead of redrawing the same picture sixty times a second.
class DrawList {
  public:
    /// Forgets the commands; the frame starts with the background colour.
    void Begin(SDL_Color background);
    /// A rectangle of plain colour.
    void Fill(const SDL_FRect& dst, SDL_Color color, SDL_BlendMode blend);
    /// A texture (or the `src` part of it) copied into `dst`, tinted, with its blend mode, turned by
    /// `angle` degrees clockwise and mirrored by `flip`; with `clip`, only the part inside that screen
    /// rectangle is drawn. `contentVersion` tells apart two copies of one texture whose pixels were
    /// redrawn in between (a cached layer drawn again).
    void Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color tint,
              SDL_BlendMode blend, double angle = 0.0, int flip = SDL_FLIP_NONE,
              const SDL_Rect* clip = nullptr, uint64_t contentVersion = 0);
    /// A number that changes whenever any texture may have been made or remade (a texture made at the
    /// address of a freed one must not look like it).
    void SetTextureSerial(uint64_t serial) { textureSerial_ = serial; }

    /// For a target that draws on whole pixels the way SDL's software renderer does (each edge of an
    /// unturned, unmirrored copy or fill cut to a whole pixel): two such commands whose rectangles cut to
    /// the same pixels draw alike, so a bar shrinking by a fraction of a pixel is no change. Off (a GPU
    /// renderer, which draws fractions), rectangles must match exactly.
    void SetWholePixels(bool on) { wholePixels_ = on; }

    /// Same commands on the same textures: the two frames look alike.
    bool SameAs(const DrawList& other) const;
    /// The screen areas where this frame differs from `shown`, when the two differ only in some
    /// commands; false when the whole screen must be drawn again (other textures or commands, or more
    /// than about a third of a `width` x `height` screen changed).
    bool Damage(const DrawList& shown, int width, int height, std::vector<SDL_Rect>& areas) const;
    /// Sends the frame to the renderer; with `clip`, only that rectangle of it (the rest of the target
    /// keeps what it holds).
    void Replay(SDL_Renderer* renderer, const SDL_Rect* clip = nullptr) const;
    size_t size() const { return commands_.size(); }
    /// The screen pixels a copy into `dst` turned by `angle` degrees may touch, with a pixel of margin.
    static SDL_Rect Reach(const SDL_FRect& dst, double angle);

  private:
    friend class LayerCache;
    struct Command {
        SDL_Texture* texture = nullptr;  // nullptr: a fill
        SDL_Rect src{};
        bool hasSrc = false;
        SDL_FRect dst{};
        SDL_Color color{};
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        double angle = 0.0;
        int flip = SDL_FLIP_NONE;
        SDL_Rect clip{};
        bool hasClip = false;
        uint64_t version = 0;
        /// Stretched or turned while copied: clipped, it would sample its texture differently, so an
        /// area that touches it takes it whole.
        bool resampled = false;
        bool operator==(const Command& o) const;
        /// Draws the same pixels as `o` on a target that cuts unturned rectangles to whole pixels.
        bool SameOnWholePixels(const Command& o) const;
        /// The screen pixels it may touch.
        SDL_Rect Covers() const;
    };
    /// Whether commands `a` and `b` of two frames draw alike on this list's target.
    bool Alike(const Command& a, const Command& b) const {
        return wholePixels_ ? a.SameOnWholePixels(b) : a == b;
    }

    SDL_Color background_{};
    uint64_t textureSerial_ = 0;
    bool wholePixels_ = false;
    std::vector<Command> commands_;
};

}  // namespace engine
