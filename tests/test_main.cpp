// The test program's entry point: every test runs with the engine's and the game's component types
// and dump keys registered, as the game registers them at start-up.
#include <gtest/gtest.h>

#include "engine/engine_components.hpp"
#include "game/game_components.hpp"
#include "game/i18n/texts.hpp"
#include "game/state/manager_dump.hpp"
#include "game/world/grid_dump.hpp"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    game::RegisterManagerDumpHook();
    game::RegisterGridDumpHooks();
    game::Texts::SupplyEngineTexts();
    return RUN_ALL_TESTS();
}
