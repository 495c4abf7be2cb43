// The slowest content the limits accept: the heaviest picture a sprite file may hold rasterized at the
// sizes a phone draws it and at the largest texture, and a text of the most bytes a text may hold laid
// out and drawn.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/render/render_limits.hpp"
#include "engine/render/sprite_cache.hpp"
#include "engine/render/sprite_file.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "tests/support/headless_engine.hpp"
#include "tests/support/read_text.hpp"
#include "tests/support/temp_content.hpp"

using namespace engine;

namespace {

void BM_RasterizeHeaviestSprite(benchmark::State& state) {
    Log::SetQuiet(true);
    const std::string svg = testsupport::HeaviestSprite();
    if (svg.empty() || !SpriteFile::Problem(svg).empty()) {
        state.SkipWithError("tests/support/heaviest_sprite.svg is missing or refused");
        return;
    }
    testsupport::TempDir dir;
    testsupport::WriteLayers(dir);
    dir.Write("sprites/heavy.svg", svg);
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Window> window;
    testsupport::StartHeadless(dir.path(), engine, window);
    const int side = static_cast<int>(state.range(0));
    for (auto _ : state) {
        window->sprites().Clear();
        benchmark::DoNotOptimize(window->sprites().Get("heavy", side, side, 0, true));
    }
}
BENCHMARK(BM_RasterizeHeaviestSprite)
    ->Arg(256)
    ->Arg(1024)
    ->Arg(2048)
    ->Arg(RenderLimits::kMaxTextureSide)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

/// A text of exactly `bytes` bytes of Polish words (two-byte letters included), ending in `last`.
std::string LongText(size_t bytes, char last) {
    const std::string words = "Złoto i diamenty w kopalni pod miasteczkiem. ";
    std::string text;
    while (text.size() + words.size() < bytes)
        text += words;
    text.append(bytes - 1 - text.size(), 'a');
    return text + last;
}

// A label given a new text of the most bytes a text may hold every frame, wrapped in a box of the given
// width (reference pixels; a narrow one makes the most lines): each frame lays it out and renders its
// glyphs anew.
void BM_LayOutLongestText(benchmark::State& state) {
    Log::SetQuiet(true);
    std::unique_ptr<Engine> run;
    std::unique_ptr<Window> window;
    testsupport::StartHeadless(TARROWBY_BUILD_CONTENT_DIR, run, window);
    Engine& engine = *run;
    engine.LoadSceneNow("engine_demo");
    Scene& s = *engine.activeScene();
    GameObject* canvas = s.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* go = s.CreateGameObject("Label", canvas);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->sizeDelta = {static_cast<float>(state.range(1)), 720.0f};
    auto* label = go->AddComponent<Text>();
    label->fontSize = static_cast<int>(state.range(0));
    label->wrap = true;
    const std::string texts[2] = {LongText(RenderLimits::kMaxTextBytes, 'x'),
                                  LongText(RenderLimits::kMaxTextBytes, 'y')};
    engine.Frame(0.016f);
    uint64_t renders = Text::glyphRenders();
    int i = 0;
    for (auto _ : state) {
        label->SetText(texts[i++ % 2]);
        engine.Frame(0.016f);
    }
    state.counters["layoutsPerFrame"] =
        static_cast<double>(Text::glyphRenders() - renders) / static_cast<double>(state.iterations());
    state.counters["textHeightPx"] = label->renderedHeight();
}
BENCHMARK(BM_LayOutLongestText)
    ->Args({14, 1200})
    ->Args({24, 1200})
    ->Args({14, 300})
    ->Args({10, 160})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
