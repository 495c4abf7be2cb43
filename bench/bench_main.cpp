// The benchmark program's entry point: the engine's and the game's component types and dump keys are
// registered, as the game registers them at start-up, before any benchmark runs.
#include <benchmark/benchmark.h>

#include "engine/engine_components.hpp"
#include "game/game_components.hpp"
#include "game/i18n/texts.hpp"
#include "game/state/manager_dump.hpp"
#include "game/world/grid_dump.hpp"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    game::RegisterManagerDumpHook();
    game::RegisterGridDumpHooks();
    game::Texts::SupplyEngineTexts();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
