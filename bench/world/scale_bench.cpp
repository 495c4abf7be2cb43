// How the cost of a mine grows with its field: the last shipped mine and the same mine grown to 10k, 40k
// and 250k cells. Loading it (scene load and the first frame, which builds the field), leaving it for an
// empty scene, an idle frame with nothing drawn (the miner standing on the surface) and one drawn, and
// a tap's grid refresh and route search.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/scaled_mine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/window/window.hpp"
#include "game/pathfinding/pathfinding.hpp"
#include "game/state/prefs_manager.hpp"
#include "game/world/grid.hpp"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

/// A mine loaded in an engine of its own: the shipped last mine (side 0) or the grown one.
struct ScaledMine {
    std::unique_ptr<Engine> engine;
    game::Grid* grid = nullptr;

    explicit ScaledMine(int side) {
        Log::SetQuiet(true);
        Engine::Options o;
        o.contentDir =
            side == 0 ? std::string(TARROWBY_BUILD_CONTENT_DIR) : benchsupport::ScaledMineContent(side);
        o.seed = 5;
        o.persistentStore = false;
        engine = std::make_unique<Engine>(o);
        game::PrefsManager::SetHelpDone(1);  // no tutorial window holding the time
    }
    static const char* SceneName(int side) { return side == 0 ? "01_mine10" : "01_mine_scaled"; }
    void Load(int side) {
        if (!engine->LoadSceneNow(SceneName(side)))
            throw std::runtime_error(std::string("cannot load ") + SceneName(side));
        engine->Frame(kFrame);  // Start: the grid builds the field
        grid = engine->activeScene()->FindObjectOfType<game::Grid>();
    }
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_ScaledLoad(benchmark::State& state, int side) {
    for (auto _ : state) {
        state.PauseTiming();
        auto m = std::make_unique<ScaledMine>(side);
        state.ResumeTiming();
        m->Load(side);
        state.PauseTiming();
        state.counters["cells"] = m->grid ? double(m->grid->MaxSize()) : 0.0;
        m.reset();
        state.ResumeTiming();
    }
}

void BM_ScaledLeave(benchmark::State& state, int side) {
    for (auto _ : state) {
        ScaledMine m(side);
        m.Load(side);
        auto start = std::chrono::steady_clock::now();
        if (side == 0)
            m.engine->LoadSceneNow("00_start");
        else
            m.engine->LoadSceneNow("empty");
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start));
    }
}

void BM_ScaledIdleFrame(benchmark::State& state, int side) {
    ScaledMine m(side);
    m.Load(side);
    m.engine->SetRendering(false);
    for (int i = 0; i < 120; ++i)  // past the first seconds: the fog has settled, the miner stands
        m.engine->Frame(kFrame);
    for (auto _ : state)
        m.engine->Frame(kFrame);
}

/// A frame drawn by the software renderer at 1280x720 with the miner standing on the surface: the view
/// shows a screen of the field, and the sprites off it are left out before the drawing order is sorted.
void BM_ScaledDrawnFrame(benchmark::State& state, int side) {
    ScaledMine m(side);
    auto window = Window::Create({.headless = true});
    m.engine->AddModule(window.get());
    m.Load(side);
    for (int i = 0; i < 120; ++i)
        m.engine->Frame(kFrame);
    for (auto _ : state)
        m.engine->Frame(kFrame);
    m.engine->RemoveModule(window.get());
}

/// The grid's refresh and the route search of a tap, after a dig: the block under the surface's left
/// end goes between taps (untimed).
void BM_ScaledTap(benchmark::State& state, int side) {
    ScaledMine m(side);
    m.Load(side);
    game::Grid& g = *m.grid;
    auto* search = g.gameObject()->GetComponent<game::Pathfinding>();
    Scene& scene = *m.engine->activeScene();
    std::vector<GameObject*> blocks = scene.Find("Diggable")->transform().children();
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (next < blocks.size()) {
            scene.Destroy(blocks[next++]);
            m.engine->Frame(kFrame);
        }
        state.ResumeTiming();
        g.CreateGrid();
        search->FindPath({0, float(g.gridSizeY - 2)}, {float(g.gridSizeX - 1), 0});
        benchmark::DoNotOptimize(g.path);
    }
    state.counters["cells"] = double(g.MaxSize());
}

[[maybe_unused]] const bool kRegistered = [] {
    const std::pair<const char*, int> fields[] = {{"mine10", 0}, {"10k", 100}, {"40k", 200}, {"250k", 500}};
    for (auto [name, side] : fields) {
        const int heavy = side >= 500 ? 1 : 3;
        const int repeats = side >= 500 ? 1 : 3;
        benchmark::RegisterBenchmark((std::string("BM_ScaledLoad/") + name).c_str(), BM_ScaledLoad, side)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(heavy)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark((std::string("BM_ScaledLeave/") + name).c_str(), BM_ScaledLeave, side)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(heavy)
            ->Repetitions(repeats)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark((std::string("BM_ScaledIdleFrame/") + name).c_str(), BM_ScaledIdleFrame,
                                     side)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark((std::string("BM_ScaledDrawnFrame/") + name).c_str(),
                                     BM_ScaledDrawnFrame, side)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark((std::string("BM_ScaledTap/") + name).c_str(), BM_ScaledTap, side)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    }
    return true;
}();

}  // namespace
