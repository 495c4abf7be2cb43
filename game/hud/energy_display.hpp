#pragma once
#include <memory>

#include "engine/core/coroutine.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "game/hud/counter_display.hpp"

namespace game {

/// Shows the miner's energy, refreshed every frame, and counts a refill up one point at a time.
class EnergyDisplay : public CounterDisplay {
  public:
    /// Refills the energy to the base energy (100), one point per step of 0.01 s of game time (at most
    /// one per frame). Returns at once; the first point goes inside this call. Nothing at 100 or more. A
    /// refill asked for while one is counting joins it: the energy still rises one point per step.
    void ChangeEnergyValueAndDisplay();

    /// A refill is counting now.
    bool IsRefilling() const { return *refilling_; }

    static void DeclareFields(engine::FieldTable<EnergyDisplay>& t);

  protected:
    std::string CurrentText() const override;

  private:
    /// The counting routine: adds one point per step until the energy reaches the base energy.
    engine::Coroutine ChangeEnergyValueAndDisplayIE();

    // Shared with the routine, so that a routine dropped with the scene clears it whichever goes first.
    std::shared_ptr<bool> refilling_ = std::make_shared<bool>(false);
};

}  // namespace game
