#include "game/frontend/share_message.hpp"

namespace game {
namespace {
// The game's own page on the store, the end of every shared recommendation.
constexpr const char* kStoreLink = "https://play.google.com/store/apps/details?id=pl.tarrowby.game";

// Kept free of the rest of the game (the desktop Java test compiles this file on its own), so the
// language rule is spelt out here rather than taken from LanguageDetect.
bool IsPolishCode(const std::string& code) {
    return code == "pl";
}
}  // namespace

std::string ShareMessage(const std::string& languageCode) {
    const char* sentence = IsPolishCode(languageCode) ? "Polecam Ci tę grę Tarrowby na Androida:\n"
                                                      : "I recommend you Tarrowby game for Android:\n";
    return std::string(sentence) + kStoreLink;
}

std::string CopiedToClipboardNotice(const std::string& languageCode) {
    return IsPolishCode(languageCode) ? "Skopiowano do schowka" : "Copied to the clipboard";
}

}  // namespace game
