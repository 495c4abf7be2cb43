// The first mine drawn by the software renderer at 1280x720, with the world's still sprites kept in
// chunk textures (argument 1) and with every sprite drawn every frame (0): while the miner walks the
// surface, while the view pans by a pixel and a fraction every frame (every frame is drawn whole), and
// the frame right after a dig (a block and the fog around it taken away; and a dig played through).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/bench_mine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/chunk_cache.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/window/window.hpp"
#include "game/gameplay/camera_controll.hpp"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

struct MineScreen : benchsupport::Quiet, benchsupport::BenchMine {
    explicit MineScreen(bool cached)
        : BenchMine({.dataName = "tarrowby-mine-frame-bench", .window = true, .chunks = cached}) {
        // Past the first second: sprite textures settle on their exact sizes, the still ones in chunks.
        Frames(90);
    }
    Scene& scene() const { return *engine->activeScene(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(kFrame);
    }
    /// A finger's tap on the cell (x, y), handled by one frame.
    void TapCell(float x, float y) {
        Vector3 px = Camera::main()->WorldToScreenPoint(Vector3(x, y, 0));
        Input::InjectTap({px.x, px.y});
        engine->Frame(kFrame);
    }
    /// The children of `parent` standing within `radius` of the cell (x, y).
    std::vector<GameObject*> Near(const char* parent, float x, float y, float radius) const {
        std::vector<GameObject*> out;
        for (GameObject* c : scene().Find(parent)->transform().children()) {
            Vector3 p = c->transform().position();
            if (std::abs(p.x - x) <= radius && std::abs(p.y - y) <= radius)
                out.push_back(c);
        }
        return out;
    }
    uint64_t chunkDraws() const { return window->chunks().chunkDraws(); }
    /// Runs one frame; returns how many chunks it drew.
    uint64_t Frame() {
        uint64_t before = chunkDraws();
        engine->Frame(kFrame);
        return chunkDraws() - before;
    }
    /// Chunks drawn per timed frame (`draws` of them in all), and the last frame's live and still sprites.
    void Counters(benchmark::State& state, uint64_t draws) const {
        state.counters["chunkDrawsPerFrame"] =
            static_cast<double>(draws) / static_cast<double>(state.iterations());
        state.counters["liveCopies"] = static_cast<double>(window->chunks().liveCopies());
        state.counters["stillSprites"] = static_cast<double>(window->chunks().stillSprites());
    }
};

void BM_MineFrameWalking(benchmark::State& state) {
    MineScreen m(state.range(0) != 0);
    GameObject* miner = m.scene().Find("Miner");
    float target = 20.0f;
    m.TapCell(target, 16.0f);
    uint64_t draws = 0;
    for (auto _ : state) {
        if (std::abs(miner->transform().position().x - target) < 0.05f) {
            state.PauseTiming();
            target = target > 10.0f ? 1.0f : 20.0f;
            m.TapCell(target, 16.0f);
            state.ResumeTiming();
        }
        draws += m.Frame();
    }
    m.Counters(state, draws);
}
BENCHMARK(BM_MineFrameWalking)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The game stopped (paused): every frame looks like the last, and none is drawn; what it costs is
// finding that out.
void BM_MineFrameStopped(benchmark::State& state) {
    MineScreen m(state.range(0) != 0);
    Time::SetTimeScale(0.0f);
    m.Frames(30);
    for (auto _ : state)
        m.engine->Frame(kFrame);
    m.Counters(state, 0);
}
BENCHMARK(BM_MineFrameStopped)->Arg(0)->Arg(1)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MineFramePanning(benchmark::State& state) {
    MineScreen m(state.range(0) != 0);
    GameObject* cam = Camera::main()->gameObject();
    cam->GetComponent<game::CameraControll>()->SetEnabled(false);
    const float unitsPerPixel = Camera::main()->UnitsPerPixel();
    Vector3 step(1.37f * unitsPerPixel, 0.61f * unitsPerPixel, 0);
    Vector3 start = cam->transform().position();
    int frame = 0;
    const uint64_t before = m.chunkDraws();
    for (auto _ : state) {
        // Back and forth over 120 frames: about 160 pixels across, 70 up and down.
        float dir = (frame++ / 120) % 2 == 0 ? 1.0f : -1.0f;
        cam->transform().SetPosition(cam->transform().position() + step * dir);
        m.engine->Frame(kFrame);
    }
    m.Counters(state, m.chunkDraws() - before);
    cam->transform().SetPosition(start);
}
BENCHMARK(BM_MineFramePanning)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Each iteration is the frame right after a dig: the block of a cell in the fog below the surface goes,
// and the fog of the cells around it. Between iterations (untimed) the last dig is put back and the
// screen settles again.
void BM_MineFrameAfterDig(benchmark::State& state) {
    MineScreen m(state.range(0) != 0);
    int next = 0;
    struct Dug {
        float x, y;
        std::vector<Vector3> fog;
    };
    std::vector<Dug> dug;
    uint64_t draws = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const Dug& d : dug) {
            m.scene().Instantiate("Prefabs/Dirt1", Vector3(d.x, d.y, 0), 0.0f, m.scene().Find("Diggable"));
            for (Vector3 f : d.fog)
                m.scene().Instantiate("Prefabs/FowBlock", f, 0.0f, m.scene().Find("FOW"));
        }
        dug.clear();
        m.Frames(static_cast<int>(ChunkCache::kSettleFrames) + 12);
        Dug d{static_cast<float>(2 + next % 17), static_cast<float>(13 - (next / 17) % 3), {}};
        ++next;
        for (GameObject* b : m.Near("Diggable", d.x, d.y, 0.1f))
            m.scene().Destroy(b);
        for (GameObject* f : m.Near("FOW", d.x, d.y, 1.1f)) {
            d.fog.push_back(f->transform().position());
            m.scene().Destroy(f);
        }
        m.scene().ProcessDestroys();
        dug.push_back(d);
        state.ResumeTiming();
        draws += m.Frame();
    }
    m.Counters(state, draws);
}
BENCHMARK(BM_MineFrameAfterDig)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The frame right after a real dig: the miner goes down three cells at x 12, then digs its way to the
// right along row 13; each iteration taps the next cell, runs the dig untimed until its block is gone,
// and times the frame after (the block gone, the fog around clearing, the ladder or footprints placed,
// the pop-up shown).
void BM_MineFrameAfterPlayedDig(benchmark::State& state) {
    MineScreen m(state.range(0) != 0);
    m.TapCell(12.0f, 13.0f);
    m.Frames(900);
    float x = 12.0f;
    uint64_t draws = 0;
    for (auto _ : state) {
        state.PauseTiming();
        x += 1.0f;
        m.TapCell(x, 13.0f);
        for (int i = 0; i < 600 && !m.Near("Diggable", x, 13.0f, 0.1f).empty(); ++i)
            m.engine->Frame(kFrame);
        if (!m.Near("Diggable", x, 13.0f, 0.1f).empty()) {
            state.SkipWithError("the dig did not end");
            break;
        }
        state.ResumeTiming();
        draws += m.Frame();
    }
    m.Counters(state, draws);
}
BENCHMARK(BM_MineFrameAfterPlayedDig)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
