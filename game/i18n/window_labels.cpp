#include "game/i18n/window_labels.hpp"

#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"
#include "game/i18n/language_detect.hpp"

namespace game {

void FixedLabel::Start() {
    auto* text = gameObject()->GetComponent<engine::Text>();
    if (!text) return;
    text->SetText(LanguageDetect::IsPolish(LanguageDetect::GetLanguage()) ? Polish() : English());
}

TB_REGISTER_COMPONENT(Paused);
TB_REGISTER_COMPONENT(Continue);
TB_REGISTER_COMPONENT(Restart);
TB_REGISTER_COMPONENT(Home);
TB_REGISTER_COMPONENT(Close);
TB_REGISTER_COMPONENT(Next);
TB_REGISTER_COMPONENT(Prev);
TB_REGISTER_COMPONENT(TimeIsUpDesc);

}  // namespace game
