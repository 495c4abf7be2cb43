#pragma once
#include <string>

namespace game {

/// The one place that asks which language the device speaks. Holds no state.
class LanguageDetect {
  public:
    /// The device's language code ("pl", "en", ...), or "Error" when the platform cannot tell.
    /// Asks the platform on every call.
    static std::string GetLanguage();

    /// True only for exactly "pl": the Polish texts are shown, every other code gets English.
    static bool IsPolish(const std::string& code);
};

}  // namespace game
