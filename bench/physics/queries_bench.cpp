// Ray casts and circle overlaps on a world of 10,000 unit boxes, and one headless frame of a scene
// holding 5,000 objects with colliders and no behaviours.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/runtime/engine.hpp"

using namespace engine;

namespace {
// Builds a throwaway content folder and an engine holding a grid of box colliders, then times work
// against it. The ray and overlap queries are static calls that never name the world, so each
// benchmark keeps its own alive for the whole loop.
struct World {
    std::string dir;
    std::unique_ptr<Engine> engine;
    explicit World(int boxes) {
        dir = (std::filesystem::temp_directory_path() / ("tarrowby-bench-" + std::to_string(boxes))).string();
        std::filesystem::create_directories(dir + "/scenes");
        // The temporary stream closes at the end of this statement, so the scene is on disk before
        // it is loaded.
        std::ofstream(dir + "/scenes/empty.json") << R"({"objects": []})";
        Engine::Options o;
        o.contentDir = dir;
        o.seed = 1;
        engine = std::make_unique<Engine>(o);
        engine->LoadSceneNow("empty");
        Scene& s = *engine->activeScene();
        int side = 100;
        for (int i = 0; i < boxes; ++i) {
            GameObject* go = s.CreateGameObject("b");
            // Fills rows of 100: box 237 lands at (37, 2), and 5,000 boxes make 50 rows.
            go->transform().SetPosition(Vector3(float(i % side), float(i / side), 0));
            go->AddComponent<BoxCollider2D>();
        }
        // Keeps the new objects' first frame out of the timings.
        engine->Frame(0.02f);
    }
    ~World() {
        // Members are destroyed after this body, so without the reset the engine would outlive its
        // content folder.
        engine.reset();
        std::filesystem::remove_all(dir);
    }
};
}  // namespace

static void BM_Raycast10kBoxes(benchmark::State& state) {
    World w(10000);
    float x = 0;
    for (auto _ : state) {
        // Short rays between cell centres, like the grid's probes, across the whole field.
        x = x >= 99.0f ? 0.0f : x + 1.0f;
        auto hit = Physics2D::Raycast({x + 0.5f, 37.0f}, {-1, 0}, 0.2f);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_Raycast10kBoxes)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_OverlapCircleAll10kBoxes(benchmark::State& state) {
    World w(10000);
    float x = 0;
    for (auto _ : state) {
        x = x >= 99.0f ? 0.0f : x + 1.0f;
        // Reaches 0.1 into the side neighbours but misses the diagonal boxes, whose corners are
        // about 0.71 away.
        auto hits = Physics2D::OverlapCircleAll({x, 50.0f}, 0.6f);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_OverlapCircleAll10kBoxes)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_HeadlessFrame5kColliders(benchmark::State& state) {
    World w(5000);
    for (auto _ : state)
        w.engine->Frame(1.0f / 60.0f);
}
BENCHMARK(BM_HeadlessFrame5kColliders)->Repetitions(5)->ReportAggregatesOnly(true);
