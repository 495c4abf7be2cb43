#pragma once
#include "game/hud/counter_display.hpp"

namespace game {

/// Shows the gold carried in the backpack, refreshed every frame.
class GoldDisplay : public CounterDisplay {
  protected:
    std::string CurrentText() const override;
};

}  // namespace game
