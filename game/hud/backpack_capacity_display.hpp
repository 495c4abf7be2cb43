#pragma once
#include "game/hud/counter_display.hpp"

namespace game {

/// Shows the backpack's load as gold carried, "/", capacity (for example 7/30), refreshed every frame.
class BackpackCapacityDisplay : public CounterDisplay {
  protected:
    std::string CurrentText() const override;
};

}  // namespace game
