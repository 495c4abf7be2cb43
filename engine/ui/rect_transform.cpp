/*
 * Exposes the layout fields to scene files and works out the real screen rectangle on demand:
 * UiLayout places the object, then converts reference pixels to screen pixels.
 */
#include "engine/ui/rect_transform.hpp"

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/ui_layout.hpp"

namespace engine {

void RectTransform::DeclareFields(FieldTable<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
}

Rect RectTransform::ScreenRect() const {
    GameObject* go = gameObject();
    if (!go)
        return {};
    std::optional<UiPlacement> p = UiLayout::Of(*go);
    // No placement gives an all-zero rectangle, which Slider::DragTo ignores for its zero width.
    return p ? UiLayout::ToScreen(p->rect) : Rect{};
}

}  // namespace engine
