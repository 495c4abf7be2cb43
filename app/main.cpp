// Tarrowby's entry point: registers what scene files and dumps may name, then runs the game.
#include <cstdio>
#include <exception>

#include "app/app.hpp"
#include "engine/engine_components.hpp"
#include "game/game_components.hpp"
#include "game/state/manager_dump.hpp"
#include "game/world/grid_dump.hpp"

int main(int argc, char** argv) {
    try {
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        game::RegisterManagerDumpHook();
        game::RegisterGridDumpHooks();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarrowby: %s\n", e.what());
        return 1;
    }
    return app::Run(argc, argv);
}
