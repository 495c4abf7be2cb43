#include "game/hud/energy_display.hpp"

#include <string>

#include "engine/core/field_table.hpp"
#include "game/state/manager.hpp"

namespace game {

void EnergyDisplay::DeclareFields(engine::FieldTable<EnergyDisplay>& t) {
    t.Operation("ChangeEnergyValueAndDisplay", &EnergyDisplay::ChangeEnergyValueAndDisplay);
}

std::string EnergyDisplay::CurrentText() const {
    return std::to_string(Manager::Instance().PlayerEnergy());
}

void EnergyDisplay::ChangeEnergyValueAndDisplay() {
    StartCoroutine(ChangeEnergyValueAndDisplayIE());
}

engine::Coroutine EnergyDisplay::ChangeEnergyValueAndDisplayIE() {
    while (Manager::Instance().PlayerEnergy() < Manager::playerBaseEnergy) {
        Manager::Instance().AddEnergy(1);
        co_await engine::WaitForSeconds{0.01f};
    }
}

}  // namespace game
