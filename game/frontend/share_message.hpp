#pragma once
#include <string>

#include "game/i18n/text_table.hpp"

namespace game {

/// The title of the system's share chooser, the same in every language.
inline constexpr const char* kShareChooserTitle = "Share";

/// The recommendation the player shares, from `texts`: a sentence ending in a colon and a line break,
/// then the game's store page link.
std::string ShareMessage(const TextTable& texts);

}  // namespace game
