#pragma once
#include <string>

#include "game/hud/counter_display.hpp"

namespace game {

class TextTable;

/// The carriage's price panel line that says how many coins the ticket still needs, never less than 0,
/// refreshed every frame, in the device's language.
class CoinsMissing : public CounterDisplay {
  public:
    void Start() override;

  protected:
    std::string CurrentText() const override;

  private:
    const TextTable* texts_ = nullptr;
};

}  // namespace game
