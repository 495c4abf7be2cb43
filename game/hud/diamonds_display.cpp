/*
 * Turns the stored diamond count into text, read anew at each call.
 */
#include "game/hud/diamonds_display.hpp"

#include <string>

#include "game/state/prefs_manager.hpp"

namespace game {

std::string DiamondsDisplay::CurrentText() const {
    return std::to_string(PrefsManager::GetDiamonds());
}

}  // namespace game
