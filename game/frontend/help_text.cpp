/*
 * Picks a page's text by number and writes it once into the Text on the same object; later changes
 * to the fields do not reach the label.
 */
#include "game/frontend/help_text.hpp"

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/text.hpp"
#include "game/i18n/texts.hpp"

namespace game {

void HelpText::DeclareFields(engine::FieldTable<HelpText>& t) {
    t.Field("pageNumber", &HelpText::pageNumber);
    t.Field("feedbackAddress", &HelpText::feedbackAddress);
}

std::string HelpText::PageText(int32_t page, const TextTable& texts, const std::string& feedbackAddress) {
    if (page < 1 || page > kPages)
        return std::string();
    // Page 3 reads the key "help.page3"; the range check above keeps other numbers from forming a
    // key.
    std::string out = texts.Get("help.page" + std::to_string(page));
    // The address is joined on directly, so any space or line break before it has to be in the
    // page's text.
    if (page == kPages)
        out += feedbackAddress;
    return out;
}

void HelpText::Start() {
    text_ = GetComponent<engine::Text>();
    if (!text_) {
        engine::Log::Error("tutorial page text '" + gameObject()->name + "' has no Text on its object");
        return;
    }
    text_->SetText(PageText(pageNumber, Texts::ForDevice(), feedbackAddress));
}

}  // namespace game
