#include "game/hud/energy_display.hpp"

#include <string>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "game/state/manager.hpp"

namespace game {

namespace {
/// Marks a refill as counting for as long as its routine lives.
class Refilling {
  public:
    explicit Refilling(std::shared_ptr<bool> flag) : flag_(std::move(flag)) { *flag_ = true; }
    Refilling(const Refilling&) = delete;
    Refilling& operator=(const Refilling&) = delete;
    ~Refilling() { *flag_ = false; }

  private:
    std::shared_ptr<bool> flag_;
};
}  // namespace

void EnergyDisplay::DeclareFields(engine::FieldTable<EnergyDisplay>& t) {
    t.Operation("ChangeEnergyValueAndDisplay", &EnergyDisplay::ChangeEnergyValueAndDisplay)
        .ReadOnly<bool>("isRefilling", [](const EnergyDisplay& e) { return e.IsRefilling(); });
}

std::string EnergyDisplay::CurrentText() const {
    return std::to_string(Manager::Instance().PlayerEnergy());
}

void EnergyDisplay::ChangeEnergyValueAndDisplay() {
    // Two refills counting together would fill two points per step; the running one already goes all
    // the way to the base energy.
    if (*refilling_)
        return;
    StartCoroutine(ChangeEnergyValueAndDisplayIE());
}

engine::Coroutine EnergyDisplay::ChangeEnergyValueAndDisplayIE() {
    Refilling mark(refilling_);
    while (Manager::Instance().PlayerEnergy() < Manager::playerBaseEnergy) {
        Manager::Instance().AddEnergy(1);
        co_await engine::WaitForSeconds{0.01f};
    }
}

}  // namespace game
