// The first mine under load: a physics step while the miner walks, a headless frame, a rendered frame
// at 1280x720 on the software renderer (also with the carriage window open, with the shop window open
// on an item page while a payment counts down, and with the bank's coins counting), and one tap's grid
// rebuild plus route search.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/bench_mine.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/sprite_cache.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/window/window.hpp"
#include "game/gameplay/gameplay_manager.hpp"
#include "game/gameplay/player.hpp"
#include "game/hud/bank_display.hpp"
#include "game/pathfinding/pathfinding.hpp"
#include "game/state/manager.hpp"
#include "game/town/sklep.hpp"
#include "game/town/woz.hpp"
#include "game/world/grid.hpp"

using namespace engine;

namespace {
struct Mine : benchsupport::BenchMine {
    game::Grid* grid = nullptr;
    game::Player* player = nullptr;

    explicit Mine(bool rendered) : BenchMine({.dataName = "tarrowby-mine-bench", .window = rendered}) {
        // A game draws for minutes: warm up past the first second, in which sprite textures settle on
        // their exact sizes, so the figures are the steady frames.
        for (int i = 0; i < (rendered ? 60 : 1); ++i)
            engine->Frame(0.02f);
        grid = engine->activeScene()->FindObjectOfType<game::Grid>();
        player = engine->activeScene()->FindObjectOfType<game::Player>();
    }
    /// Sends the miner along the surface, from one end towards the other.
    void WalkTheSurface() {
        player->transform().SetPosition(Vector3(0, 16, 0));
        auto* path = engine->activeScene()->FindObjectOfType<game::Pathfinding>();
        grid->CreateGrid();
        path->FindPath({0, 16}, {21, 16});
    }
    /// Opens the carriage window on its next-mine panel, with the stars coming in.
    void OpenCarriage() {
        game::Manager::Instance().AddBank(game::Manager::Instance().TicketPrice());
        engine->activeScene()->FindObjectOfType<game::Woz>()->OpenWoz();
    }
    /// Sends the miner into the bank with gold enough to keep its coins counting for as long as any run of
    /// the benchmark lasts, and waits past the window's first second; false when the bank did not open.
    bool OpenBankCounting() {
        Scene& s = *engine->activeScene();
        game::Manager& m = game::Manager::Instance();
        m.AddBackpackCapacity(1000000);
        m.AddGold(1000000);
        s.FindObjectOfType<game::GameplayManager>()->EnterBank();
        grid->CreateGrid();
        s.FindObjectOfType<game::Pathfinding>()->FindPath({1, 16}, {3, 16});
        GameObject* bankWindow = s.FindIncludingInactive("BankWindow");
        for (int i = 0; i < 200 && !bankWindow->activeInHierarchy(); ++i)
            engine->Frame(0.02f);
        for (int i = 0; i < 60; ++i)  // the window's textures settle on their sizes
            engine->Frame(0.02f);
        return bankWindow->activeInHierarchy();
    }
    /// Starts the walk again, outside the timing, once the miner has arrived.
    void KeepWalking(benchmark::State& state) {
        if (grid->path && !grid->path->empty())
            return;
        state.PauseTiming();
        WalkTheSurface();
        state.ResumeTiming();
    }
};
}  // namespace

static void BM_MinePhysicsStepWhileWalking(benchmark::State& state) {
    Mine m(false);
    m.WalkTheSurface();
    Scene& s = *m.engine->activeScene();
    for (auto _ : state) {
        m.KeepWalking(state);
        m.engine->time().inFixedStep = true;
        s.RunFixedUpdate();
        engine::PhysicsWorld::Of(s).Step(0.02f);
        m.engine->time().inFixedStep = false;
    }
}
BENCHMARK(BM_MinePhysicsStepWhileWalking)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_MineHeadlessFrame(benchmark::State& state) {
    Mine m(false);
    m.WalkTheSurface();
    for (auto _ : state) {
        m.KeepWalking(state);
        m.engine->Frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_MineHeadlessFrame)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_MineRenderedFrame(benchmark::State& state) {
    Mine m(true);
    m.WalkTheSurface();
    for (auto _ : state) {
        m.KeepWalking(state);
        m.engine->Frame(1.0f / 60.0f);
    }
    state.counters["textures"] = static_cast<double>(m.window->sprites().textureCount());
    state.counters["rasterizations"] = static_cast<double>(m.window->sprites().rasterizations());
}
BENCHMARK(BM_MineRenderedFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The carriage window open over the mine: its panel, the stars' animations and the ticket label every
// frame, while the miner goes on walking behind it.
static void BM_MineRenderedFrameCarriageOpen(benchmark::State& state) {
    Mine m(true);
    m.WalkTheSurface();
    m.OpenCarriage();
    for (int i = 0; i < 90; ++i)  // the stars come in and the window's textures settle
        m.engine->Frame(0.02f);
    for (auto _ : state) {
        m.KeepWalking(state);
        m.engine->Frame(1.0f / 60.0f);
    }
    state.counters["rasterizations"] = static_cast<double>(m.window->sprites().rasterizations());
}
BENCHMARK(BM_MineRenderedFrameCarriageOpen)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

namespace {
/// The shop open on the boots page (its price labels refresh every frame) with a payment counting down.
struct OpenShop {
    game::Sklep* shop;
    game::BankDisplay* bank;
    explicit OpenShop(Mine& m) {
        Scene& s = *m.engine->activeScene();
        shop = s.FindObjectOfType<game::Sklep>();
        bank = s.FindObjectOfType<game::BankDisplay>();
        shop->OpenShop();
        shop->lastClick = -1.0f;
        shop->showBootsShop();
        Pay();
    }
    /// Starts the next payment, outside the timing, once the last one has been counted off.
    void KeepCounting(benchmark::State& state) {
        if (bank->PromisedCoins() > 0)
            return;
        state.PauseTiming();
        Pay();
        state.ResumeTiming();
    }
    void Pay() {
        game::Manager::Instance().AddBank(game::Manager::priceLadderCoins);
        shop->lastClick = -1.0f;
        shop->BuyLaddersCoins();
    }
};
}  // namespace

static void BM_MineShopOpenHeadlessFrame(benchmark::State& state) {
    Mine m(false);
    OpenShop shop(m);
    for (auto _ : state) {
        shop.KeepCounting(state);
        m.engine->Frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_MineShopOpenHeadlessFrame)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_MineShopOpenRenderedFrame(benchmark::State& state) {
    Mine m(true);
    OpenShop shop(m);
    for (int i = 0; i < 60; ++i)  // the window's textures settle, as the mine's do
        m.engine->Frame(0.02f);
    for (auto _ : state) {
        shop.KeepCounting(state);
        m.engine->Frame(1.0f / 60.0f);
    }
    state.counters["textures"] = static_cast<double>(m.window->sprites().textureCount());
    state.counters["rasterizations"] = static_cast<double>(m.window->sprites().rasterizations());
}
BENCHMARK(BM_MineShopOpenRenderedFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The bank's window open with its coins counting up, for the same budgets as the mine's frames.
static void BM_MineHeadlessFrameBankCounting(benchmark::State& state) {
    Mine m(false);
    if (!m.OpenBankCounting()) {
        state.SkipWithError("the bank did not open");
        return;
    }
    for (auto _ : state)
        m.engine->Frame(1.0f / 60.0f);
}
BENCHMARK(BM_MineHeadlessFrameBankCounting)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_MineRenderedFrameBankCounting(benchmark::State& state) {
    Mine m(true);
    if (!m.OpenBankCounting()) {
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

static void BM_MineTapWork(benchmark::State& state) {
    Mine m(false);
    auto* path = m.engine->activeScene()->FindObjectOfType<game::Pathfinding>();
    for (auto _ : state) {
        m.grid->CreateGrid();
        path->FindPath({0, 16}, {21, 0});
        benchmark::DoNotOptimize(m.grid->path);
    }
}
BENCHMARK(BM_MineTapWork)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
