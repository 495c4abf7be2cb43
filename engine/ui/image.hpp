#pragma once
#include <string>

#include "engine/core/field_table_fwd.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

/// A UI picture filling its rectangle: an SVG sprite (content/sprites/NAME.svg) tinted by `color`, or,
/// without a sprite, a plain rectangle of `color`. `fillAmount` below 1 shows only the left part (bars).
class Image : public Graphic {
  public:
    /// Sprite name; "" draws a plain colour.
    std::string sprite;
    /// The shown fraction from the left, 0 to 1.
    float fillAmount = 1.0f;

    void SetSprite(const std::string& name) { sprite = name; }
    void Draw(UiDrawContext& ctx, const UiPlacement& placement) override;
    static void DeclareFields(FieldTable<Image>& t);
};

}  // namespace engine
