#pragma once
#include "game/hud/counter_display.hpp"

namespace game {

/// Shows the ladders the miner can still place, refreshed every frame.
class LeddersDisplay : public CounterDisplay {
  protected:
    std::string CurrentText() const override;
};

}  // namespace game
