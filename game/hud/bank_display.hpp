#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/coroutine.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "game/hud/counter_display.hpp"

namespace game {

/// Shows the coins in the bank, refreshed every frame, and counts payments down one coin at a time.
class BankDisplay : public CounterDisplay {
  public:
    /// Takes exactly `removeCoinsCount` coins from the bank, one per step of 0.01 s of game time (at most
    /// one per frame), never below 0. Returns at once; the first coin goes inside this call. Several
    /// deductions may run together; each one takes its own count, whatever the others do.
    void ChangeBankValueAndDisplay(int32_t removeCoinsCount);

    /// Coins that running deductions will still take: spent already, though still in the bank.
    int32_t PromisedCoins() const { return *promised_; }

    static void DeclareFields(engine::FieldTable<BankDisplay>& t);

  protected:
    std::string CurrentText() const override;

  private:
    /// The counting routine: takes one coin per step until it has taken its count.
    engine::Coroutine ChangeBankValueAndDisplayIE(int32_t removeCoinsCount);

    // Shared with the routines, so that a routine dropped with the scene still gives back what it had
    // not taken, whichever of the two goes first.
    std::shared_ptr<int32_t> promised_ = std::make_shared<int32_t>(0);
};

}  // namespace game
