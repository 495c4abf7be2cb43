// How the cost of a mine grows with its field: the last shipped mine and the same mine grown to 10k, 40k
// and 250k cells. Loading it (scene load and the first frame, which builds the field) with the heap it
// takes a cell, leaving it for an empty scene, an idle frame with nothing drawn (the miner standing on
// the surface) and one drawn, a tap's grid refresh and route search, and the whole frame of a tap on a
// surface cell through the input path.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "bench/support/scaled_mine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/hit_test.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_module.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/window/window.hpp"
#include "game/gameplay/player.hpp"
#include "game/pathfinding/pathfinding.hpp"
#include "game/state/prefs_manager.hpp"
#include "game/town/building.hpp"
#include "game/world/grid.hpp"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

/// A mine loaded in an engine of its own: the shipped last mine (side 0) or the grown one.
struct ScaledMine {
    std::unique_ptr<Engine> engine;
    InputModule input;
    std::unique_ptr<Window> window;  // for taps: the screen they land on
    game::Grid* grid = nullptr;

    explicit ScaledMine(int side, bool withWindow = false) {
        Log::SetQuiet(true);
        Engine::Options o;
        o.contentDir =
            side == 0 ? std::string(TARROWBY_BUILD_CONTENT_DIR) : benchsupport::ScaledMineContent(side);
        o.seed = 5;
        o.persistentStore = false;
        engine = std::make_unique<Engine>(o);
        if (withWindow) {
            window = Window::Create({.headless = true});
            engine->AddModule(window.get());
        }
        engine->AddModule(&input);
        game::PrefsManager::SetHelpDone(1);  // no tutorial window holding the time
    }
    ~ScaledMine() {
        engine->RemoveModule(&input);
        if (window)
            engine->RemoveModule(window.get());
        engine.reset();
        window.reset();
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

/// Bytes of heap in use now (0 where the C library does not tell).
double HeapInUse() {
#if defined(__GLIBC__)
    return static_cast<double>(mallinfo2().uordblks);
#else
    return 0.0;
#endif
}

void BM_ScaledLoad(benchmark::State& state, int side) {
    for (auto _ : state) {
        state.PauseTiming();
        const double heapBefore = HeapInUse();
        auto m = std::make_unique<ScaledMine>(side);
        state.ResumeTiming();
        m->Load(side);
        state.PauseTiming();
        const double cells = m->grid ? double(m->grid->MaxSize()) : 0.0;
        state.counters["cells"] = cells;
        state.counters["heapBytesPerCell"] = cells > 0.0 ? (HeapInUse() - heapBefore) / cells : 0.0;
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
    ScaledMine m(side, true);
    m.Load(side);
    for (int i = 0; i < 120; ++i)
        m.engine->Frame(kFrame);
    for (auto _ : state)
        m.engine->Frame(kFrame);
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

/// A whole frame with a tap on a surface cell three cells beside the miner, to one side and then the
/// other: the tap goes through the input path, the grid is refreshed, the route found and the walk set
/// off. The walk is played out between taps (untimed).
void BM_ScaledTapFrame(benchmark::State& state, int side) {
    ScaledMine m(side, true);
    m.Load(side);
    m.engine->SetRendering(false);
    for (int i = 0; i < 120; ++i)
        m.engine->Frame(kFrame);
    auto* miner = m.engine->activeScene()->FindObjectOfType<game::Player>();
    Camera* cam = Camera::main();
    if (!miner || !cam) {
        state.SkipWithError("no miner or no camera");
        return;
    }
    float step = 3.0f;
    int64_t walks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const Vector3 at = miner->transform().position();
        // A cell under a building would open its window: the next cell that is clear of them.
        Vector2 tap{};
        for (float reach = 3.0f; reach < 40.0f; reach += 1.0f) {
            Vector3 target{std::round(at.x) + (step > 0.0f ? reach : -reach), std::round(at.y), 0.0f};
            if (target.x < 1.0f || target.x > float(m.grid->gridSizeX - 2)) {
                step = -step;
                continue;
            }
            tap = cam->WorldToScreenPoint(target).xy();
            Collider2D* hit = HitTestWorld(*m.engine->activeScene(), tap);
            if (!hit || !hit->gameObject()->GetComponent<game::Building>())
                break;
        }
        step = -step;
        Input::InjectTap(tap);
        state.ResumeTiming();
        m.engine->Frame(kFrame);
        state.PauseTiming();
        walks += m.grid->path && !m.grid->path->empty() ? 1 : 0;
        for (int i = 0; i < 240 && m.grid->path && !m.grid->path->empty(); ++i)
            m.engine->Frame(kFrame);
        for (int i = 0; i < 30; ++i)
            m.engine->Frame(kFrame);
        state.ResumeTiming();
    }
    // Every tap must have sent the miner off, or the frame measured was not a tap's.
    state.counters["walks"] = double(walks) / double(state.iterations());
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
        benchmark::RegisterBenchmark((std::string("BM_ScaledTapFrame/") + name).c_str(), BM_ScaledTapFrame,
                                     side)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    }
    return true;
}();

}  // namespace
