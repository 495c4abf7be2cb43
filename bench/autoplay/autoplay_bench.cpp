// The fast mode without pixels: one frame of the first mine while the built-in player plays it, with the
// window's drawing switched off (budget 0.2 ms) and, for comparison, drawn at 1280x720 on the software
// renderer; and a whole mine played by the bot without drawing, reported as game time per wall-clock
// time (budget: at least 200 times real time); and the bot's speed in each mine on its own, opened
// straight away, as game seconds per wall-clock second with nothing drawn.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/bench_mine.hpp"
#include "engine/input/input_module.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/window/window.hpp"
#include "game/autoplay/autoplay_bot.hpp"
#include "game/state/prefs_manager.hpp"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// The game as `tarrowby --autoplay --headless [--no-render]` runs it: the headless window, input, a
/// fresh store in memory, the start scene, and the bot.
struct BotGame {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Window> window;
    InputModule input;
    std::unique_ptr<game::AutoplayBot> bot;
    bool lost = false;

    BotGame(bool drawn, uint64_t seed) {
        Engine::Options o;
        o.contentDir = TARROWBY_BUILD_CONTENT_DIR;
        o.seed = seed;
        engine = std::make_unique<Engine>(o);
        engine->SetRendering(drawn);
        WindowOptions w;
        w.headless = true;
        window = Window::Create(w);
        engine->AddModule(window.get());
        engine->AddModule(&input);
        engine->LoadSceneNow("00_start");
        game::AutoplayBot::Options b;
        b.lastMine = 1;
        b.onMine = [this](const game::MineResult& r) { lost = !r.won; };
        bot = std::make_unique<game::AutoplayBot>(b);
    }
    ~BotGame() {
        engine->RemoveModule(window.get());
        engine->RemoveModule(&input);
        bot.reset();
        engine.reset();
        window.reset();
    }
    /// One frame as the bot's run has it: the bot looks and taps, then the frame runs.
    void Frame() {
        bot->Step();
        engine->Frame(kFrame);
    }
    /// Plays until the bot is in mine 1 and has closed the tutorial and started digging.
    void IntoTheMine() {
        for (int i = 0; i < 60 * 20; ++i)
            Frame();
    }
};

void MineFrameWhileTheBotPlays(benchmark::State& state, bool drawn) {
    BotGame g(drawn, 3);
    g.IntoTheMine();
    for (auto _ : state) {
        g.Frame();
        if (g.bot->finished()) {
            state.PauseTiming();
            g.~BotGame();
            new (&g) BotGame(drawn, 3);
            g.IntoTheMine();
            state.ResumeTiming();
        }
    }
}

void BM_NoRenderMineFrame(benchmark::State& state) {
    MineFrameWhileTheBotPlays(state, false);
}
BENCHMARK(BM_NoRenderMineFrame)->Unit(benchmark::kMicrosecond);

void BM_RenderedMineFrame(benchmark::State& state) {
    MineFrameWhileTheBotPlays(state, true);
}
BENCHMARK(BM_RenderedMineFrame)->Unit(benchmark::kMicrosecond);

// The whole first mine from the start scene to the carriage (or the end of the clock), not drawn.
void BM_WholeMineBotRunNoRender(benchmark::State& state) {
    double gameSeconds = 0.0, wallSeconds = 0.0;
    uint64_t seed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<BotGame>(false, ++seed);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        int64_t frames = 0;
        while (!g->bot->finished() && frames < 60 * 60 * 30) {
            g->Frame();
            ++frames;
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += static_cast<double>(frames) * kFrame;
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    state.counters["gameSeconds"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["timesRealTime"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
}
BENCHMARK(BM_WholeMineBotRunNoRender)->Unit(benchmark::kMillisecond)->Iterations(5);

// One mine (the argument) from its first frame to the carriage, played by the bot with nothing drawn.
void BM_BotSpeedPerMine(benchmark::State& state) {
    const int32_t mine = static_cast<int32_t>(state.range(0));
    double gameSeconds = 0.0, wallSeconds = 0.0;
    int64_t won = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto m = std::make_unique<benchsupport::BenchMine>(benchsupport::BenchMine::Options{
            .dataName = "tarrowby-bot-speed-bench", .scene = "01_mine" + std::to_string(mine)});
        m->engine->SetRendering(false);
        game::AutoplayBot::Options b;
        b.lastMine = mine;
        b.onMine = [&won](const game::MineResult& r) { won += r.won ? 1 : 0; };
        game::AutoplayBot bot(b);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        int64_t frames = 0;
        while (!bot.finished() && frames < 60 * 60 * 60) {
            bot.Step();
            m->engine->Frame(kFrame);
            ++frames;
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += static_cast<double>(frames) * kFrame;
        state.PauseTiming();
        m.reset();
        state.ResumeTiming();
    }
    state.counters["gameSeconds"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["won"] = static_cast<double>(won) / static_cast<double>(state.iterations());
    state.counters["timesRealTime"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
}
BENCHMARK(BM_BotSpeedPerMine)->DenseRange(1, 10)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
