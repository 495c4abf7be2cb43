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
    std::string sprite;
    /// Tint multiplied into the sprite, alpha included.
    Color color = Color::White();
    /// Higher values draw on top.
    int sortingOrder = 0;
    /// Drawn size in world units before the object's scale.
    Vector2 size{1.0f, 1.0f};
    /// A disabled renderer draws nothing.
    bool enabled = true;

    /// Shows another sprite; an unknown name draws nothing (and logs once).
    void SetSprite(const std::string& name) { sprite = name; }
    /// The world-space box the sprite covers (rotation ignored).
    Bounds bounds() const;
    /// Creation order, for stable draw order among equal sorting orders.
    uint64_t serial() const { return serial_; }

    /// Calls `f` on every renderer that may draw in `scene` now (active object, enabled, a sprite set),
    /// in no particular order: the world's drawing puts those on the screen in draw order.
    static void ForEachDrawable(const class Scene& scene, const std::function<void(SpriteRenderer&)>& f);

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

  private:
    mutable PixelPlacement lastPlacement_;
    uint64_t serial_;
    size_t slot_ = 0;  // where it stands in the list of every renderer
};

}  // namespace engine
