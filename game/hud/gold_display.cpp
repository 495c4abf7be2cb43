/*
 * Turns the gold held by Manager into decimal text, read anew each call.
 */
#include "game/hud/gold_display.hpp"

#include <string>

#include "game/state/manager.hpp"

namespace game {

std::string GoldDisplay::CurrentText() const {
    return std::to_string(Manager::Instance().PlayerGold());
}

}  // namespace game
