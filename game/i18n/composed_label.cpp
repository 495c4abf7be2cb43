#include "game/i18n/composed_label.hpp"

#include <charconv>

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
    char buf[32];
    // to_chars without a format gives the shortest text that reads back as the same float, and no
    // decimal part for whole values.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

}  // namespace game
