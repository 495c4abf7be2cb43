/*
 * Wraps the platform's language query and takes the Polish-or-not answer from
 * TextTable::LanguageFor, so that labels and text tables agree.
 */
#include "game/i18n/language_detect.hpp"

#include "engine/platform/device_language.hpp"
#include "game/i18n/text_table.hpp"

namespace game {

std::string LanguageDetect::GetLanguage() {
    return engine::platform::DeviceLanguage();
}

bool LanguageDetect::IsPolish(const std::string& code) {
    return TextTable::LanguageFor(code) == "pl";
}

}  // namespace game
