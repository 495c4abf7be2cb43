#pragma once
#include "game/hud/counter_display.hpp"

namespace game {

/// Shows the diamonds owned (the persistent count), refreshed every frame.
class DiamondsDisplay : public CounterDisplay {
  protected:
    std::string CurrentText() const override;
};

}  // namespace game
