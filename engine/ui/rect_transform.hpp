#pragma once
#include "engine/core/component.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/vector.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

/// Layout of a UI object inside its parent's rectangle, in reference pixels, origin bottom-left (the
/// usual anchor scheme): the anchors are fractions of the parent's rectangle, `sizeDelta` is the size
/// beyond the anchors' span, `anchoredPosition` moves the pivot away from the anchors' pivot point, and
/// `pivot` is the fraction of this rectangle that sits there. The object's transform local position is
/// added on top (so animations can move it) and its local scale scales it about the pivot.
/// A UI object without a RectTransform is a point: its local position is in reference pixels from its
/// parent's pivot (from the bottom-left corner when the parent is the canvas).
class RectTransform : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100.0f, 100.0f};

    /// The rectangle on the real screen, in pixels with the origin at the bottom-left corner; an empty
    /// rectangle at the origin when the object is not under a canvas.
    Rect ScreenRect() const;

    static void DeclareFields(FieldTable<RectTransform>& t);
};

}  // namespace engine
