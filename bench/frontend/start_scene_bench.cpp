// The start scene's budgets: from the executable's start to the first presented frame of the menu (the
// whole process, headless, on a fresh data folder), and a scene change from the menu to mine 1 up to the
// mine's first rendered frame.
#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/input/input_module.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/window/window.hpp"
#include "game/frontend/start_menu_manager.hpp"
#include "game/state/prefs_manager.hpp"

using namespace engine;

namespace {

std::string DataDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    return dir.string();
}

// A new install every time: no saved progress, the defaults written on the way.
void BM_StartupToFirstMenuFrame(benchmark::State& state) {
    const std::string exe = std::string(TARROWBY_BINARY_DIR) + "/tarrowby";
    for (auto _ : state) {
        std::string dir = DataDir("tarrowby-startup-bench");
        std::string cmd = "'" + exe + "' --headless --scene 00_start --exit-after-first-frame --data-dir '" +
                          dir + "' >/dev/null 2>&1";
        int rc = std::system(cmd.c_str());
        if (rc == -1 || !WIFEXITED(rc) || WEXITSTATUS(rc) != 0) {
            state.SkipWithError("the game did not start");
            break;
        }
    }
}
BENCHMARK(BM_StartupToFirstMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_MenuToMineFirstFrame(benchmark::State& state) {
    Engine::Options o;
    o.contentDir = TARROWBY_BUILD_CONTENT_DIR;
    o.dataDir = DataDir("tarrowby-menu-bench");
    o.seed = 5;
    auto engine = std::make_unique<Engine>(o);
    game::PrefsManager::SetHelpDone(1);
    WindowOptions w;
    w.headless = true;
    auto window = Window::Create(w);
    InputModule input;
    engine->AddModule(window.get());
    engine->AddModule(&input);
    for (auto _ : state) {
        state.PauseTiming();
        engine->LoadSceneNow("00_start");
        for (int i = 0; i < 3; ++i)
            engine->Frame(0.02f);
        auto* menu = engine->activeScene()->FindObjectOfType<game::StartMenuManager>();
        state.ResumeTiming();
        menu->StartMine(1);
        engine->Frame(0.02f);  // the pending load, the mine's start and build, its first drawn frame
        benchmark::DoNotOptimize(engine->activeScene());
    }
    if (engine->activeScene()->name() != "01_mine1")
        state.SkipWithError("the mine did not load");
    engine.reset();
    window.reset();
}
BENCHMARK(BM_MenuToMineFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
