#include "game/i18n/language_detect.hpp"

#include "engine/platform/device_language.hpp"

namespace game {

std::string LanguageDetect::GetLanguage() {
    return engine::platform::DeviceLanguage();
}

bool LanguageDetect::IsPolish(const std::string& code) {
    return code == "pl";
}

}  // namespace game
