#include "game/hud/gold_display.hpp"

#include <string>

#include "engine/core/field_table.hpp"
#include "game/state/manager.hpp"

namespace game {

std::string GoldDisplay::CurrentText() const {
    return std::to_string(Manager::Instance().PlayerGold());
}

TB_REGISTER_COMPONENT(GoldDisplay);

}  // namespace game
