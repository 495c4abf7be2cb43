#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/vector.hpp"

namespace engine {

/// Draws an SVG sprite (content/sprites/NAME.svg) centred on its object, `size` world units big before
/// the object's scale, rotated with the object, mirrored when the x scale is negative. Sprites draw in
/// order of `sortingOrder`, then in the order the renderers were created.
class SpriteRenderer : public Component {
  public:
    SpriteRenderer();
    ~SpriteRenderer() override;

    /// Sprite name, content/sprites/NAME.svg; "" draws nothing.
    const std::string& sprite() const { return sprite_; }
    /// Shows another sprite; an unknown name draws nothing (and logs once).
    void SetSprite(const std::string& name);
    /// Tint multiplied into the sprite, alpha included.
    const Color& color() const { return color_; }
    void SetColor(const Color& c);
    /// Higher values draw on top.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    /// Drawn size in world units before the object's scale.
    Vector2 size() const { return size_; }
    void SetSize(Vector2 s);
    /// A disabled renderer draws nothing.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);

    /// The world-space box the sprite covers (rotation ignored).
    Bounds bounds() const;
    /// Creation order, for stable draw order among equal sorting orders.
    uint64_t serial() const { return serial_; }

    /// Calls `f` on every renderer that may draw in `scene` now (active object, enabled, a sprite set),
    /// in no particular order: the world's drawing puts those on the screen in draw order.
    static void ForEachDrawable(const class Scene& scene, const std::function<void(SpriteRenderer&)>& f);
    /// Whether this renderer may draw in `scene` now, as ForEachDrawable decides.
    bool DrawableIn(const class Scene& scene) const;

    /// What happened to the renderers since the world's drawing last asked, so that a frame redoes only
    /// the sprites that changed. Every change to what a sprite draws goes through here: its fields
    /// (through the setters above), its object's place (the transform tells its components), and its
    /// coming and going.
    struct Changes {
        /// Moves with every renderer made or destroyed and every one whose object came or went: the
        /// set of sprites that may draw is another.
        uint64_t comings = 0;
        /// Renderers whose fields or place changed, each once.
        std::vector<SpriteRenderer*> touched;
        /// The one drawing that reads `touched`; another one must look at every sprite afresh.
        const void* reader = nullptr;
    };
    static Changes& changes();
    /// Hands over the renderers touched so far and starts a new list. Each one handed over counts as
    /// taken (`taken()`) until ReleaseTaken is given the same list.
    static void TakeTouched(std::vector<SpriteRenderer*>& out);
    static void ReleaseTaken(const std::vector<SpriteRenderer*>& taken);
    /// Handed over by the last TakeTouched and not touched since.
    bool taken() const { return touchedSlot_ == kTaken; }
    /// Forgets every renderer's draw slot (the drawing's frame numbers start again).
    static void ForgetDrawSlots();

    static void DeclareFields(FieldTable<SpriteRenderer>& t);

    /// Where the world's drawing last put the sprite on whole world pixels: its bookkeeping, kept here
    /// so that a frame finds it without a lookup.
    struct PixelPlacement {
        bool known = false;
        float x = 0.0f, y = 0.0f;  ///< its centre in world pixels
        float w = 0.0f, h = 0.0f;  ///< its size in pixels before rounding
        int turns = 0;
        int pixelW = 0, pixelH = 0;  ///< the whole pixels it took
        int64_t movedFrame = 0;      ///< the frame it last moved in
    };
    PixelPlacement& lastPlacement() const { return lastPlacement_; }
    /// Where the world's drawing keeps this sprite in the frame it last drew whole (also its
    /// bookkeeping): valid while `drawing` is that frame's number.
    struct DrawSlot {
        uint32_t drawing = 0;  ///< 0: none
        uint32_t index = 0;
    };
    DrawSlot& drawSlot() const { return drawSlot_; }

    void OnTransformChanged() override { Touch(); }
    void OnBecameActive() override { ++changes().comings; }
    void OnBecameInactive() override { ++changes().comings; }
    void OnRemoved() override { ++changes().comings; }

  private:
    void Touch();

    // Laid out for size: a large mine has two renderers a cell. The list positions fit 32 bits (four
    // billion renderers would not fit in memory).
    std::string sprite_;
    Color color_ = Color::White();
    Vector2 size_{1.0f, 1.0f};
    int sortingOrder_ = 0;
    uint32_t slot_ = 0;  // where it stands in the list of every renderer
    static constexpr uint32_t kUntouched = UINT32_MAX, kTaken = UINT32_MAX - 1;
    uint32_t touchedSlot_ = kUntouched;  // where it stands in changes().touched, or one of the two
    bool enabled_ = true;
    uint64_t serial_;
    mutable PixelPlacement lastPlacement_;
    mutable DrawSlot drawSlot_;
};

}  // namespace engine
