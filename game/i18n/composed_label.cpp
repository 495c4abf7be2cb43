#include "game/i18n/composed_label.hpp"

#include "engine/core/float_text.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"
#include "game/i18n/texts.hpp"

namespace game {

void ComposedLabel::Start() {
    auto* text = gameObject()->GetComponent<engine::Text>();
    if (!text)
        return;
    text->SetText(Compose(Texts::ForDevice()));
}

std::string ComposedLabel::ShortNumber(float value) {
    // The shortest text that reads back as the same float, and no decimal part for whole values.
    return engine::ShortestFloatText(value);
}

}  // namespace game
