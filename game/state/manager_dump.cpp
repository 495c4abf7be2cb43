// The "manager" key of the automation dump: every run-state property by its name, or null before the
// Manager exists.
#include "game/state/manager_dump.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/dump_hooks.hpp"
#include "game/state/manager.hpp"

namespace game {
namespace {
nlohmann::json DumpManager(engine::RunContext&) {
    // Instance() is reached only past this test, so a dump taken early never asks for a Manager
    // that is not there.
    if (!Manager::HasInstance())
        return nullptr;
    const Manager& m = Manager::Instance();
    // Each entry is a pair led by a string, which makes nlohmann::json build an object; a single
    // entry of another shape would turn the whole value into an array.
    return {
        {"PlayerGold", m.PlayerGold()},
        {"Ladders", m.Ladders()},
        {"PlayerEnergy", m.PlayerEnergy()},
        {"BackpackCapacity", m.BackpackCapacity()},
        {"Bank", m.Bank()},
        {"BootsMultiplayer", m.BootsMultiplayer()},
        {"FogDestroyerSizeMultiplayer", m.FogDestroyerSizeMultiplayer()},
        {"MiningPickMultiplayer", m.MiningPickMultiplayer()},
        {"BackpackCoinPriceMultiplayer", m.BackpackCoinPriceMultiplayer()},
        {"BootsCoinPriceMultimpayer", m.BootsCoinPriceMultimpayer()},
        {"LampCoinPriceMultiplayer", m.LampCoinPriceMultiplayer()},
        {"MiningPickCoinPriceMultiplayer", m.MiningPickCoinPriceMultiplayer()},
        {"PlayerCanMove", m.PlayerCanMove()},
        {"TicketPrice", m.TicketPrice()},
    };
}

}  // namespace

void RegisterManagerDumpHook() {
    // The function is passed, not its result, so registering needs no Manager.
    engine::DumpHooks::Add("manager", DumpManager);
}

}  // namespace game
