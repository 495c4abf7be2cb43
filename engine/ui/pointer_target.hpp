#pragma once
#include "engine/core/component.hpp"
#include "engine/core/vector.hpp"

namespace engine {

/// A UI control that takes the pointer. The input module gives a press to the topmost interactable one
/// under it, then the drags and the release of that press, and a click when the release is over it;
/// it knows nothing else of the control.
/// Pixels are screen pixels, origin bottom-left.
class PointerTarget : public Component {
  public:
    /// False: presses go through it and its own graphics to what lies behind.
    bool interactable = true;

    /// The pointer went down on it.
    virtual void OnPointerDown(Vector2 pixel) = 0;
    /// The pointer it took moved (only while it is still interactable and shown).
    virtual void OnPointerDrag(Vector2) {}
    /// The pointer it took was released (only while it is still interactable and shown).
    virtual void OnPointerUp(Vector2) {}
    /// The pointer it took was released over it: a tap on it (after OnPointerUp). A finger that slid off
    /// before lifting gives no click.
    virtual void OnPointerClick(Vector2) {}
    /// The pointer it took was released while it was hidden or not interactable: the press is over.
    virtual void OnPointerCancel() {}
};

}  // namespace engine
