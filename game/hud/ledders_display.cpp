#include "game/hud/ledders_display.hpp"

#include <string>

#include "engine/core/field_table.hpp"
#include "game/state/manager.hpp"

namespace game {

std::string LeddersDisplay::CurrentText() const {
    return std::to_string(Manager::Instance().Ladders());
}

TB_REGISTER_COMPONENT(LeddersDisplay);

}  // namespace game
