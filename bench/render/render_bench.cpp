// Frame cost of the software renderer at 1280x720 headless, and the cost of opening the window and
// presenting the first frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_cache.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"

using namespace engine;

namespace {

// A mine-like screen: 300 block and miner sprites on a 20 x 15 grid, 30 labels rewritten every frame
// with the same text (as the HUD counters do).
void BuildScene(Scene& s) {
    GameObject* cam = s.CreateGameObject("Cam");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({9.5f, 7.0f, -10.0f});
    cam->AddComponent<Camera>()->orthographicSize = 7.5f;
    const char* sprites[] = {"dirt1", "dirt2",  "dirt3",  "gold1",  "gold2",
                             "gold3", "stone1", "stone2", "stone3", "ladder"};
    for (int i = 0; i < 300; ++i) {
        GameObject* go = s.CreateGameObject("Block");
        go->transform().SetPosition({static_cast<float>(i % 20), static_cast<float>(i / 20), 0.0f});
        go->transform().SetRotation(static_cast<float>((i % 4) * 90));
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(sprites[i % 10]);
        r->SetSortingOrder(i % 3);
    }
    GameObject* canvas = s.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 30; ++i) {
        GameObject* go = s.CreateGameObject("Label" + std::to_string(i), canvas);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {20.0f + static_cast<float>(i % 5) * 250.0f,
                                20.0f + static_cast<float>(i / 5) * 110.0f};
        rt->sizeDelta = {240, 40};
        auto* t = go->AddComponent<Text>();
        t->fontSize = 24;
    }
}

void RewriteLabels(Scene& s) {
    for (Text* t : s.FindObjectsOfType<Text>())
        t->SetText("Złoto: 1234 / Energia: 56");
}

void BM_RenderFrame300Sprites30Texts(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine::Options o;
    o.contentDir = TARROWBY_BUILD_CONTENT_DIR;
    o.seed = 1;
    Engine engine(o);
    auto window = Window::Create({.headless = true});
    engine.AddModule(window.get());
    engine.LoadSceneNow("engine_demo");
    Scene& s = *engine.activeScene();
    for (GameObject* g : s.AllObjects())
        s.Destroy(g);
    s.ProcessDestroys();
    BuildScene(s);
    RewriteLabels(s);
    engine.Frame(0.016f);  // warm: rasterize sprites and texts once
    uint64_t glyphsBefore = Text::glyphRenders();
    for (auto _ : state) {
        RewriteLabels(s);
        engine.Frame(0.016f);
    }
    state.counters["glyphRendersPerFrame"] =
        static_cast<double>(Text::glyphRenders() - glyphsBefore) / static_cast<double>(state.iterations());
    state.counters["spriteTextures"] = static_cast<double>(window->sprites().textureCount());
}
BENCHMARK(BM_RenderFrame300Sprites30Texts)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Opening the headless window (font read once) and presenting the demo scene's first frame, with the
// sprites rasterized on the way.
void BM_WindowAndFirstFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine::Options o;
    o.contentDir = TARROWBY_BUILD_CONTENT_DIR;
    o.seed = 1;
    Engine engine(o);
    for (auto _ : state) {
        auto window = Window::Create({.headless = true});
        engine.AddModule(window.get());
        engine.LoadSceneNow("engine_demo");
        engine.Frame(0.016f);
        engine.RemoveModule(window.get());
    }
}
BENCHMARK(BM_WindowAndFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
