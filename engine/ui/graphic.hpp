#pragma once
#include "engine/core/component.hpp"
#include "engine/core/vector.hpp"

namespace engine {

struct UiDrawContext;
struct UiPlacement;

/// A visible UI element (text or image) under a canvas.
class Graphic : public Component {
  public:
    /// Tint, alpha included.
    Color color = Color::White();
    /// Taps on this element stop here (panels block the world behind them).
    bool raycastTarget = true;
    /// A disabled graphic is neither drawn nor hit.
    bool enabled = true;

    /// The colour it draws with now: `color` times the press or disabled tint of a control on its object.
    Color EffectiveColor() const;
    /// Draws into the window at the given placement (reference pixels).
    virtual void Draw(UiDrawContext& ctx, const UiPlacement& placement) = 0;
};

}  // namespace engine
