#include "engine/ui/button.hpp"

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/run_context.hpp"
#include "engine/ui/ui_clock.hpp"

namespace engine {
namespace {
constexpr double kPressFeedbackSeconds = 0.1;

/// What every click of the run does besides its own calls, and who set it.
struct ClickFeedback {
    const void* owner = nullptr;
    std::function<void()> feedback;
};
}  // namespace

void Button::DeclareFields(FieldTable<Button>& t) {
    t.Field("interactable", &Button::interactable);
    t.Field("onClick", &Button::onClick);
    t.Operation("Click", &Button::Click);
}

void Button::Click() {
    pressedUntil_ = UiClock::now() + kPressFeedbackSeconds;
    // A copy runs, so that it stays whole even if something replaces the feedback meanwhile.
    if (std::function<void()> feedback = RunContext::Current().Service<ClickFeedback>().feedback)
        feedback();
    onClick.Invoke();
}

void Button::SetClickFeedback(const void* owner, std::function<void()> feedback) {
    ClickFeedback& f = RunContext::Current().Service<ClickFeedback>();
    f.owner = owner;
    f.feedback = std::move(feedback);
}

void Button::ClearClickFeedback(const void* owner) {
    ClickFeedback& f = RunContext::Current().Service<ClickFeedback>();
    if (f.owner != owner)
        return;
    f.owner = nullptr;
    f.feedback = nullptr;
}

bool Button::pressed() const {
    return held_ || UiClock::now() < pressedUntil_;
}

Color Button::Tint() const {
    if (!interactable)
        return Color{0.78f, 0.78f, 0.78f, 0.5f};
    if (pressed())
        return Color{0.7f, 0.7f, 0.7f, 1.0f};
    return Color::White();
}

}  // namespace engine
