/*
 * On each update, switches the text component on its own object on while the demo plays and off
 * otherwise.
 */
#include "game/autoplay/demo_label.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"
#include "game/autoplay/attract_mode.hpp"

namespace game {

void DemoLabel::Update() {
    if (auto* text = gameObject()->GetComponent<engine::Text>())
        text->enabled = AttractMode::DemoPlaying();
}

}  // namespace game
