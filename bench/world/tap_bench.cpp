// A tap's work on a built mine: CreateGrid (one circle overlap and one ray per cell) and FindPath from the
// surface's left end to the bottom right cell. On the shipped first and last (largest) mines and on larger
// generated fields.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/pathfinding/pathfinding.hpp"
#include "game/world/grid.hpp"
#include "tests/game/world/mine_fixture.hpp"

namespace {

/// A built mine: the shipped scene `scene` (size 0), or a generated square field of `size` cells.
struct BuiltMine {
    std::unique_ptr<testsupport::TempDir> dir;
    std::unique_ptr<minetest::LoadedMine> mine;
    game::Pathfinding* search = nullptr;

    BuiltMine(const std::string& scene, int size) {
        if (size == 0) {
            mine = std::make_unique<minetest::LoadedMine>(minetest::RealContentDir(), scene, 1);
        } else {
            dir = std::make_unique<testsupport::TempDir>();
            minetest::CopyRealContent(*dir);
            dir->Write("scenes/stress.json", minetest::MineSceneJson({.width = size, .height = size}));
            mine = std::make_unique<minetest::LoadedMine>(dir->path(), "stress", 1);
        }
        search = mine->grid->gameObject()->GetComponent<game::Pathfinding>();
    }
    void Tap() {
        game::Grid& g = *mine->grid;
        g.CreateGrid();
        search->FindPath({0, float(g.gridSizeY - 2)}, {float(g.gridSizeX - 1), 0});
    }
};

void BM_Tap(benchmark::State& state, const std::string& scene, int size) {
    BuiltMine m(scene, size);
    for (auto _ : state) {
        m.Tap();
        benchmark::DoNotOptimize(m.mine->grid->path);
    }
    game::Grid& g = *m.mine->grid;
    state.counters["cells"] = double(g.MaxSize());
    state.counters["steps"] = g.path ? double(g.path->size()) : -1.0;
}

void BM_CreateGrid(benchmark::State& state, const std::string& scene, int size) {
    BuiltMine m(scene, size);
    for (auto _ : state) {
        m.mine->grid->CreateGrid();
        benchmark::ClobberMemory();
    }
}

[[maybe_unused]] const bool kRegistered = [] {
    const std::pair<const char*, int> fields[] = {
        {"01_mine1", 0}, {"01_mine10", 0}, {"stress64", 64}, {"stress128", 128}, {"stress256", 256}};
    for (auto [name, size] : fields) {
        benchmark::RegisterBenchmark((std::string("BM_Tap/") + name).c_str(), BM_Tap, name, size)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark((std::string("BM_CreateGrid/") + name).c_str(), BM_CreateGrid, name,
                                     size)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    }
    return true;
}();

}  // namespace
