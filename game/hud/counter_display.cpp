/*
 * Pulls the text from the derived counter each frame and writes it into the label found in Awake.
 * A derived class that overrides Update has to call this one, or text and flash stand still.
 */
#include "game/hud/counter_display.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/text.hpp"

namespace game {

void CounterDisplay::Awake() {
    text_ = GetComponent<engine::Text>();
    if (!text_)
        engine::Log::Error("counter '" + gameObject()->name + "' (" + TypeName() +
                           ") has no Text on its object; it shows nothing");
}

void CounterDisplay::Update() {
    Write(CurrentText());
    if (Flashing())
        StepFlash();
}

// A second call restarts the flash rather than lengthening it.
void CounterDisplay::Flash() {
    flashLeft_ = kFlashSeconds;
    StepFlash();
}

void CounterDisplay::StepFlash() {
    engine::Text* t = text_.get();
    if (!t)
        return;
    flashLeft_ = std::max(0.0f, flashLeft_ - engine::Time::deltaTime());
    // With 0.3 of the 0.6 s left the scale is 1.25; at 0 it is exactly 1.
    const float growth = 1.0f + kFlashGrowth * (flashLeft_ / kFlashSeconds);
    t->transform().SetLocalScale({growth, growth, 1.0f});
}

void CounterDisplay::Write(const std::string& value) {
    if (engine::Text* t = text_.get())
        t->SetText(value);
}

}  // namespace game
