/*
 * Turns Manager's current ticket price into decimal text, read anew each call.
 */
#include "game/hud/ticket_price.hpp"

#include <string>

#include "game/state/manager.hpp"

namespace game {

std::string TicketPrice::CurrentText() const {
    return std::to_string(Manager::Instance().TicketPrice());
}

}  // namespace game
