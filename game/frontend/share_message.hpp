#pragma once
#include <string>

namespace game {

/// The title of the system's share chooser, the same in every language.
inline constexpr const char* kShareChooserTitle = "Share";

/// The recommendation the player shares: for exactly "pl" the Polish sentence, for any other code the
/// English one; either ends in a colon, then a line break and the game's store page link.
std::string ShareMessage(const std::string& languageCode);

/// The pop-up that tells a desktop player the recommendation is on the clipboard, by language.
std::string CopiedToClipboardNotice(const std::string& languageCode);

}  // namespace game
