#include "engine/ui/button.hpp"

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/ui/ui_clock.hpp"

namespace engine {
namespace {
constexpr double kPressFeedbackSeconds = 0.1;
}

void Button::DeclareFields(FieldTable<Button>& t) {
    t.Field("interactable", &Button::interactable);
    t.Field("onClick", &Button::onClick);
    t.Operation("Click", &Button::Click);
}

void Button::Click() {
    pressedUntil_ = UiClock::now() + kPressFeedbackSeconds;
    onClick.Invoke();
}

bool Button::pressed() const {
    return UiClock::now() < pressedUntil_;
}

Color Button::Tint() const {
    if (!interactable)
        return Color{0.78f, 0.78f, 0.78f, 0.5f};
    if (pressed())
        return Color{0.7f, 0.7f, 0.7f, 1.0f};
    return Color::White();
}

}  // namespace engine
