#pragma once
#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/vector.hpp"
#include "engine/ui/event_binding.hpp"
#include "engine/ui/pointer_target.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

/// A horizontal slider. Pressing on it sets the value from the pointer's x across its rectangle and
/// dragging keeps following the pointer. The optional fill and handle rectangles are re-anchored to show
/// the value. `onValueChanged` runs when the player changes the value (bound operations read `value`);
/// code changes through SetValue notify too, SetValueWithoutNotify does not.
class Slider : public PointerTarget {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    /// The fill bar, stretched from the left to the value.
    Ref<RectTransform> fillRect;
    /// The knob, anchored at the value.
    Ref<RectTransform> handleRect;
    EventBinding onValueChanged;

    float value() const { return value_; }
    /// Sets the value (clamped) and runs onValueChanged when it changed.
    void SetValue(float v);
    /// Sets the value (clamped) without running onValueChanged.
    void SetValueWithoutNotify(float v);
    /// The value as a fraction 0..1 of the range.
    float normalizedValue() const;
    /// Adds a listener called with the new value on every notified change.
    void AddListener(std::function<void(float)> listener);
    /// Sets the value from a screen pixel over the slider's rectangle.
    void DragTo(Vector2 screenPixel);
    /// The press, every drag and the release set the value from the pointer's x.
    void OnPointerDown(Vector2 pixel) override {
        held_ = true;
        DragTo(pixel);
    }
    void OnPointerDrag(Vector2 pixel) override { DragTo(pixel); }
    void OnPointerUp(Vector2 pixel) override {
        DragTo(pixel);
        held_ = false;
    }
    /// Whether a finger holds the slider now: from its press to its release.
    bool held() const { return held_; }

    static void DeclareFields(FieldTable<Slider>& t);
    void OnBecameActive() override {
        held_ = false;
        UpdateVisuals();
    }

  private:
    void UpdateVisuals();
    float Clamp(float v) const;

    float value_ = 0.0f;
    bool held_ = false;
};

}  // namespace engine
