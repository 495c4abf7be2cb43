#include "game/hud/counter_display.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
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
}

void CounterDisplay::Write(const std::string& value) {
    if (engine::Text* t = text_.get())
        t->SetText(value);
}

}  // namespace game
