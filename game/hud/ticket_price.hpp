#pragma once
#include "game/hud/counter_display.hpp"

namespace game {

/// Shows the carriage ticket price of this mine, refreshed every frame (nothing at start).
class TicketPrice : public CounterDisplay {
  protected:
    std::string CurrentText() const override;
};

}  // namespace game
