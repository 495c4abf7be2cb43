#include "game/hud/ticket_price.hpp"

#include <string>

#include "engine/core/field_table.hpp"
#include "game/state/manager.hpp"

namespace game {

std::string TicketPrice::CurrentText() const {
    return std::to_string(Manager::Instance().TicketPrice());
}

TB_REGISTER_COMPONENT(TicketPrice);

}  // namespace game
