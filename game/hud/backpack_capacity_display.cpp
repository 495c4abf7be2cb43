/*
 * Builds the label from the shared run state at each call, keeping no copy of its own.
 */
#include "game/hud/backpack_capacity_display.hpp"

#include <string>

#include "game/state/manager.hpp"

namespace game {

std::string BackpackCapacityDisplay::CurrentText() const {
    return std::to_string(Manager::Instance().PlayerGold()) + "/" +
           std::to_string(Manager::Instance().BackpackCapacity());
}

}  // namespace game
