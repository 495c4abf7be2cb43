#pragma once
#include <string>

#include "game/hud/counter_display.hpp"

namespace game {

/// The carriage's price panel line that says how many coins the ticket still needs, never less than 0,
/// refreshed every frame; its caption is chosen by the device language when it starts.
class CoinsMissing : public CounterDisplay {
  public:
    void Start() override;

  protected:
    std::string CurrentText() const override;

  private:
    std::string caption_;
};

}  // namespace game
