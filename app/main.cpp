// Tarrowby's entry point: registers what scene files and dumps may name, then runs the game.
#include <cstdio>
#include <exception>

#include "app/app.hpp"
#include "engine/engine_components.hpp"
#include "game/game_components.hpp"
#include "game/i18n/texts.hpp"
#include "game/state/manager_dump.hpp"
#include "game/world/grid_dump.hpp"

int main(int argc, char** argv) {
    try {
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        game::RegisterManagerDumpHook();
        game::RegisterGridDumpHooks();
        game::Texts::SupplyEngineTexts();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarrowby: %s\n", e.what());
        return 1;
    }
    try {
        return app::Run(argc, argv);
    } catch (const std::exception& e) {
        // A fault in the game's code (an empty reference, no engine): the run unwinds, which still saves
        // the store, and ends with the reason instead of an abort.
        std::fprintf(stderr, "tarrowby: stopped by an error: %s\n", e.what());
        return 1;
    }
}
