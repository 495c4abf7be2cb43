// The first mine with the bank's window open and its coins counting: a headless frame and a rendered
// frame at 1280x720 on the software renderer, for the same budgets as the mine's frames.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/scene.hpp"
#include "engine/input/input_module.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/window/window.hpp"
#include "game/gameplay/gameplay_manager.hpp"
#include "game/gameplay/player.hpp"
#include "game/pathfinding/pathfinding.hpp"
#include "game/state/manager.hpp"
#include "game/state/prefs_manager.hpp"
#include "game/world/grid.hpp"

using namespace engine;

namespace {
struct MineAtTheBank {
    std::string dataDir;
    std::unique_ptr<Engine> engine;
    InputModule input;
    std::unique_ptr<Window> window;
    bool open = false;

    explicit MineAtTheBank(bool rendered) {
        dataDir = (std::filesystem::temp_directory_path() / "tarrowby-bank-bench").string();
        std::filesystem::remove_all(dataDir);
        Engine::Options o;
        o.contentDir = TARROWBY_BUILD_CONTENT_DIR;
        o.dataDir = dataDir;
        o.seed = 5;
        engine = std::make_unique<Engine>(o);
        game::PrefsManager::SetHelpDone(1);
        if (rendered) {
            WindowOptions w;
            w.headless = true;
            window = Window::Create(w);
            engine->AddModule(window.get());
        }
        engine->AddModule(&input);
        engine->LoadSceneNow("01_mine1");
        engine->Frame(0.02f);
        Scene& s = *engine->activeScene();
        // Gold enough to keep the coins counting for as long as any run of the benchmark lasts.
        game::Manager& m = game::Manager::Instance();
        m.AddBackpackCapacity(1000000);
        m.AddGold(1000000);
        auto* gm = s.FindObjectOfType<game::GameplayManager>();
        auto* grid = s.FindObjectOfType<game::Grid>();
        gm->EnterBank();
        grid->CreateGrid();
        s.FindObjectOfType<game::Pathfinding>()->FindPath({1, 16}, {3, 16});
        GameObject* bankWindow = s.FindIncludingInactive("BankWindow");
        for (int i = 0; i < 200 && !bankWindow->activeInHierarchy(); ++i)
            engine->Frame(0.02f);
        // Past the first second, in which the window's textures settle on their sizes.
        for (int i = 0; i < 60; ++i)
            engine->Frame(0.02f);
        open = bankWindow->activeInHierarchy();
    }
    ~MineAtTheBank() {
        engine.reset();
        window.reset();
        std::filesystem::remove_all(dataDir);
    }
};
}  // namespace

static void BM_MineHeadlessFrameBankCounting(benchmark::State& state) {
    MineAtTheBank m(false);
    if (!m.open) {
        state.SkipWithError("the bank did not open");
        return;
    }
    for (auto _ : state)
        m.engine->Frame(1.0f / 60.0f);
}
BENCHMARK(BM_MineHeadlessFrameBankCounting)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_MineRenderedFrameBankCounting(benchmark::State& state) {
    MineAtTheBank m(true);
    if (!m.open) {
        state.SkipWithError("the bank did not open");
        return;
    }
    for (auto _ : state)
        m.engine->Frame(1.0f / 60.0f);
}
BENCHMARK(BM_MineRenderedFrameBankCounting)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
