// A frame of the first mine drawn whole by the software renderer at 1280x720 with one of the town's
// windows open: the shop (0), the bank counting the gold in (1) and the carriage's price panel (2). Each
// iteration runs a frame of the game (untimed), then records and draws the whole picture, as a frame
// that cannot be drawn in parts does (a GPU renderer, a resized window, the view moving behind the window).
#include <benchmark/benchmark.h>

#include "bench/support/bench_mine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/hit_test.hpp"
#include "engine/window/window.hpp"
#include "game/state/manager.hpp"
#include "game/town/sklep.hpp"
#include "game/town/woz.hpp"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

struct TownWindow : benchsupport::Quiet, benchsupport::BenchMine {
    TownWindow() : BenchMine({.dataName = "tarrowby-window-frame-bench", .window = true}) { Frames(90); }
    Scene& scene() const { return *engine->activeScene(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(kFrame);
    }
    bool Shown(const char* name) const {
        GameObject* go = scene().FindIncludingInactive(name);
        return go && go->activeInHierarchy();
    }
    /// Opens the window of `kind`; false when it did not open.
    bool Open(int kind) {
        switch (kind) {
            case 0:
                scene().FindObjectOfType<game::Sklep>()->OpenShop();
                Frames(60);
                return Shown("ShopWindow");
            case 1: {
                // Enough gold that the coins still count while the frames are timed.
                game::Manager::Instance().AddGold(200);
                PressObjectNamed(scene(), "Bank");
                for (int i = 0; i < 600 && !Shown("BankWindow"); ++i)
                    Frames(1);
                Frames(30);
                return Shown("BankWindow");
            }
            default:
                scene().FindObjectOfType<game::Woz>()->OpenWoz();
                Frames(60);
                return Shown("WozWindow");
        }
    }
};

void BM_WindowFrame(benchmark::State& state) {
    TownWindow m;
    if (!m.Open(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the window did not open");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        m.engine->Frame(kFrame);
        state.ResumeTiming();
        m.window->DrawFrame(&m.scene());
    }
    state.counters["layerHeld"] = static_cast<double>(m.window->layers().heldCommands());
    state.counters["layerDraws"] = static_cast<double>(m.window->layers().layerDraws());
}
BENCHMARK(BM_WindowFrame)
    ->ArgName("shop0bank1woz2")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
