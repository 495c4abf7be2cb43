#pragma once
#include <optional>

#include "engine/core/vector.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

class GameObject;

/// Where a UI object is, in reference pixels of its canvas (origin bottom-left).
struct UiPlacement {
    Rect rect;                  ///< its rectangle (zero-sized for an object without a RectTransform)
    Vector2 pivot;              ///< the point children without a RectTransform are placed from
    Vector2 scale{1.0f, 1.0f};  ///< the product of the local scales below the canvas
};

/// Lays out UI objects: the rules are those of RectTransform and Canvas.
class UiLayout {
  public:
    /// The placement of the canvas itself: its whole reference area.
    static UiPlacement CanvasPlacement();
    /// The placement of `child` given its parent's placement.
    static UiPlacement Child(const GameObject& child, const UiPlacement& parent);
    /// The placement of any object under a canvas, or nullopt when it is not under one.
    static std::optional<UiPlacement> Of(const GameObject& go);
    /// Reference pixels to screen pixels.
    static Rect ToScreen(const Rect& reference);
};

}  // namespace engine
