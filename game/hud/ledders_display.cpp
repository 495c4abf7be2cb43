/*
 * Turns the ladder count held by Manager into decimal text, read anew each call.
 */
#include "game/hud/ledders_display.hpp"

#include <string>

#include "game/state/manager.hpp"

namespace game {

std::string LeddersDisplay::CurrentText() const {
    return std::to_string(Manager::Instance().Ladders());
}

}  // namespace game
