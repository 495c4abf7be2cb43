/*
 * Turns a pointer position or a number from code into a value within the range, and shows it by
 * moving the anchors of the fill and handle. Pointer events go through DragTo to SetValue, which
 * stores, updates the visuals and then notifies if the value changed. Loading stores the value
 * alone; OnBecameActive places the fill and handle.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"

namespace engine {

void Slider::DeclareFields(FieldTable<Slider>& t) {
    t.Field("interactable", &Slider::interactable);
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Property<float>(
        "value", [](const Slider& s) { return s.value_; }, [](Slider& s, const float& v) { s.value_ = v; });
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("onValueChanged", &Slider::onValueChanged);
}

float Slider::Clamp(float v) const {
    // std::clamp needs its bounds in order, and minValue may be the larger one.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    return std::clamp(v, lo, hi);
}

float Slider::normalizedValue() const {
    float range = maxValue - minValue;
    // Holds for a reversed range too: from 10 down to 0, value 2.5 gives -7.5 / -10 = 0.75.
    return range == 0.0f ? 0.0f : std::clamp((value_ - minValue) / range, 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float before = value_;
    SetValueWithoutNotify(v);
    // Compared after clamping, so dragging further past an end stays silent.
    if (value_ != before)
        onValueChanged.Invoke();
}

void Slider::AddListener(std::function<void(float)> listener) {
    onValueChanged.AddListener([this, l = std::move(listener)] { l(value_); });
}

void Slider::DragTo(Vector2 p) {
    GameObject* go = gameObject();
    const RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    if (!rt)
        return;
    Rect r = rt->ScreenRect();
    if (r.width <= 0.0f)
        return;
    // With x 100, width 200 and a range of 0 to 10, a pointer at 150 gives t 0.25 and value 2.5.
    float t = std::clamp((p.x - r.x) / r.width, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin.x = 0.0f;
        f->anchorMax.x = t;
    }
    if (RectTransform* h = handleRect.get()) {
        h->anchorMin.x = t;
        h->anchorMax.x = t;
    }
}

}  // namespace engine
