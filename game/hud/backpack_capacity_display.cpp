#include "game/hud/backpack_capacity_display.hpp"

#include <string>

#include "engine/core/field_table.hpp"
#include "game/state/manager.hpp"

namespace game {

std::string BackpackCapacityDisplay::CurrentText() const {
    return std::to_string(Manager::Instance().PlayerGold()) + "/" +
           std::to_string(Manager::Instance().BackpackCapacity());
}

TB_REGISTER_COMPONENT(BackpackCapacityDisplay);

}  // namespace game
