#pragma once
#include <cstdint>

#include "engine/core/coroutine.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "game/hud/counter_display.hpp"

namespace game {

/// Shows the coins in the bank, refreshed every frame, and counts payments down one coin at a time.
class BankDisplay : public CounterDisplay {
  public:
    /// Takes `removeCoinsCount` coins from the bank, one per step of 0.01 s of game time (at most one per
    /// frame). Returns at once; the first coin goes inside this call. Several deductions may run together.
    void ChangeBankValueAndDisplay(int32_t removeCoinsCount);

    static void DeclareFields(engine::FieldTable<BankDisplay>& t);

  protected:
    std::string CurrentText() const override;

  private:
    /// The counting routine: the target balance is fixed on its first step, and it stops as soon as the
    /// bank is at or below it, so it never takes a coin below its own target.
    engine::Coroutine ChangeBankValueAndDisplayIE(int32_t removeCoinsCount);
};

}  // namespace game
