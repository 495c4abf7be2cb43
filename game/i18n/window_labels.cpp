/*
 * Writes a fixed label's Polish or English wording into the Text component of its own game object,
 * doing nothing if there is none.
 */
#include "game/i18n/window_labels.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"
#include "game/i18n/language_detect.hpp"

namespace game {

void FixedLabel::Start() {
    auto* text = gameObject()->GetComponent<engine::Text>();
    if (!text)
        return;
    text->SetText(LanguageDetect::IsPolish(LanguageDetect::GetLanguage()) ? Polish() : English());
}

}  // namespace game
