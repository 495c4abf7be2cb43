/*
 * Looks up the text for the subclass's Key once at start; without a Text component it does
 * nothing.
 */
#include "game/i18n/fixed_label.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"
#include "game/i18n/texts.hpp"

namespace game {

void FixedLabel::Start() {
    auto* text = gameObject()->GetComponent<engine::Text>();
    if (!text)
        return;
    text->SetText(Texts::Get(Key()));
}

}  // namespace game
