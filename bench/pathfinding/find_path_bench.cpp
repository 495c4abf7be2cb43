// The mine's A* search against Boost.Graph's astar_search on the same grids: the same step costs (10 plus
// 20 per point of the entered cell's penalty), the same heuristic (Pathfinding::GetDistance), corner to
// corner. The setup checks that both find routes of equal cost and aborts otherwise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <boost/property_map/property_map.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/runtime/engine.hpp"
#include "game/pathfinding/pathfinding.hpp"
#include "game/world/grid.hpp"

namespace {

/// A field of walkable flags and penalties, indexed [x * size + y].
struct Field {
    std::string name;
    int size = 0;
    std::vector<uint8_t> walkable;
    std::vector<int32_t> penalty;
    size_t At(int x, int y) const {
        return static_cast<size_t>(x) * static_cast<size_t>(size) + static_cast<size_t>(y);
    }
};

/// No walls; a quarter of the cells carry a penalty of 1 to 3, like blocks in a mine.
Field OpenField(int size) {
    Field f{"open" + std::to_string(size), size, std::vector<uint8_t>(size_t(size * size), 1),
            std::vector<int32_t>(size_t(size * size), 0)};
    std::mt19937 rng(static_cast<uint32_t>(size));
    for (auto& p : f.penalty)
        p = rng() % 4 == 0 ? 1 + int32_t(rng() % 3) : 0;
    return f;
}

/// A maze carved by a depth-first walk over the even cells, with one wall in twenty knocked out again so
/// there are loops to choose between, and penalties of 1 to 3 on a third of the open cells.
Field MazeField(int size) {
    Field f{"maze" + std::to_string(size), size, std::vector<uint8_t>(size_t(size * size), 0),
            std::vector<int32_t>(size_t(size * size), 0)};
    std::mt19937 rng(static_cast<uint32_t>(size) * 7919u);
    const int rooms = (size + 1) / 2;
    std::vector<uint8_t> seen(size_t(rooms * rooms), 0);
    std::vector<std::pair<int, int>> stack{{0, 0}};
    seen[0] = 1;
    f.walkable[f.At(0, 0)] = 1;
    const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
    while (!stack.empty()) {
        auto [rx, ry] = stack.back();
        int order[] = {0, 1, 2, 3};
        std::shuffle(std::begin(order), std::end(order), rng);
        bool moved = false;
        for (int k : order) {
            int nx = rx + dx[k], ny = ry + dy[k];
            if (nx < 0 || ny < 0 || nx >= rooms || ny >= rooms || 2 * nx >= size || 2 * ny >= size)
                continue;
            if (seen[size_t(nx * rooms + ny)])
                continue;
            seen[size_t(nx * rooms + ny)] = 1;
            f.walkable[f.At(2 * rx + dx[k], 2 * ry + dy[k])] = 1;
            f.walkable[f.At(2 * nx, 2 * ny)] = 1;
            stack.push_back({nx, ny});
            moved = true;
            break;
        }
        if (!moved)
            stack.pop_back();
    }
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            if (!f.walkable[f.At(x, y)] && (x + y) % 2 == 1 && rng() % 20 == 0)
                f.walkable[f.At(x, y)] = 1;
    // The far corner joins the last room.
    f.walkable[f.At(size - 1, size - 1)] = 1;
    f.walkable[f.At(size - 2, size - 1)] = 1;
    f.walkable[f.At(size - 2, size - 2)] = 1;
    for (size_t i = 0; i < f.penalty.size(); ++i)
        if (f.walkable[i] && rng() % 3 == 0)
            f.penalty[i] = 1 + int32_t(rng() % 3);
    return f;
}

/// An engine with one empty scene holding a Grid and a Pathfinding built from a field.
struct OurSearch {
    std::string dir;
    std::unique_ptr<engine::Engine> engine;
    game::Grid* grid = nullptr;
    game::Pathfinding* search = nullptr;

    explicit OurSearch(const Field& f) {
        dir = (std::filesystem::temp_directory_path() / ("tarrowby-bench-path-" + f.name)).string();
        std::filesystem::create_directories(dir + "/scenes");
        std::ofstream(dir + "/scenes/empty.json") << R"({"objects": []})";
        engine::Engine::Options o;
        o.contentDir = dir;
        o.seed = 1;
        engine = std::make_unique<engine::Engine>(o);
        engine->LoadSceneNow("empty");
        engine::GameObject* go = engine->activeScene()->CreateGameObject("Grid");
        grid = go->AddComponent<game::Grid>();
        search = go->AddComponent<game::Pathfinding>();
        grid->SetNodesForTesting(f.size, f.size, f.walkable, f.penalty);
    }
    ~OurSearch() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    void Run(int size) { search->FindPath({0, 0}, {float(size - 1), float(size - 1)}); }
    int64_t RouteCost() const {
        if (!grid->path)
            return -1;
        int64_t c = 0;
        for (const game::Node& n : *grid->path)
            c += 10 + 20 * int64_t(n.movementPenalty);
        return c;
    }
};

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, int32_t>>;
using Vertex = boost::graph_traits<BoostGraph>::vertex_descriptor;

struct FoundGoal {};

/// Stops the search when the goal is taken from the open set, as our search does.
struct GoalVisitor : boost::default_astar_visitor {
    Vertex goal;
    explicit GoalVisitor(Vertex g) : goal(g) {}
    void examine_vertex(Vertex u, const BoostGraph&) {
        if (u == goal)
            throw FoundGoal{};
    }
};

/// GetDistance to the goal, from the cell coordinates of a vertex.
struct DistanceHeuristic : boost::astar_heuristic<BoostGraph, int32_t> {
    int size;
    Vertex goal;
    DistanceHeuristic(int s, Vertex g) : size(s), goal(g) {}
    int32_t operator()(Vertex v) const {
        game::Node a(true, {}, int32_t(v / size_t(size)), int32_t(v % size_t(size)), 0);
        game::Node b(true, {}, int32_t(goal / size_t(size)), int32_t(goal % size_t(size)), 0);
        return game::Pathfinding::GetDistance(a, b);
    }
};

/// Boost's A* over the same cells: an edge into every walkable cell from each side neighbour, weighted by
/// the cost of entering it. The maps are allocated once, outside the timed searches.
struct BoostSearch {
    int size;
    BoostGraph graph;
    std::vector<int32_t> distance, cost;
    std::vector<Vertex> predecessor;
    std::vector<boost::default_color_type> color;

    explicit BoostSearch(const Field& f) : size(f.size), graph(size_t(f.size) * size_t(f.size)) {
        const int dx[] = {-1, 0, 0, 1}, dy[] = {0, -1, 1, 0};
        for (int x = 0; x < size; ++x)
            for (int y = 0; y < size; ++y)
                for (int k = 0; k < 4; ++k) {
                    int nx = x + dx[k], ny = y + dy[k];
                    if (nx < 0 || ny < 0 || nx >= size || ny >= size || !f.walkable[f.At(nx, ny)])
                        continue;
                    boost::add_edge(f.At(x, y), f.At(nx, ny), 10 + 20 * f.penalty[f.At(nx, ny)], graph);
                }
        size_t n = boost::num_vertices(graph);
        distance.resize(n);
        cost.resize(n);
        predecessor.resize(n);
        color.resize(n);
    }
    int64_t Run() {
        Vertex start = 0, goal = Vertex(size_t(size) * size_t(size) - 1);
        auto index = boost::get(boost::vertex_index, graph);
        try {
            boost::astar_search(
                graph, start, DistanceHeuristic(size, goal),
                boost::visitor(GoalVisitor(goal))
                    .distance_map(boost::make_iterator_property_map(distance.begin(), index))
                    .rank_map(boost::make_iterator_property_map(cost.begin(), index))
                    .predecessor_map(boost::make_iterator_property_map(predecessor.begin(), index))
                    .color_map(boost::make_iterator_property_map(color.begin(), index)));
        } catch (const FoundGoal&) {
            return distance[goal];
        }
        return -1;
    }
};

std::vector<Field>& Fields() {
    static std::vector<Field> fields = {OpenField(256), MazeField(256), OpenField(512), MazeField(512)};
    return fields;
}

/// Runs both searches on a field once and aborts unless their routes cost the same (and a second search
/// on the same nodes repeats ours). Done once per field, in the setup of its first benchmark.
void CheckEqualCosts(const Field& f) {
    static std::vector<const Field*> checked;
    if (std::find(checked.begin(), checked.end(), &f) != checked.end())
        return;
    OurSearch ours(f);
    ours.Run(f.size);
    int64_t ourCost = ours.RouteCost();
    ours.Run(f.size);
    int64_t again = ours.RouteCost();
    int64_t boostCost = BoostSearch(f).Run();
    if (ourCost < 0 || ourCost != boostCost || again != ourCost) {
        std::fprintf(stderr, "%s: route costs differ (ours %lld, again %lld, Boost %lld)\n", f.name.c_str(),
                     static_cast<long long>(ourCost), static_cast<long long>(again),
                     static_cast<long long>(boostCost));
        std::abort();
    }
    checked.push_back(&f);
}

void BM_FindPath(benchmark::State& state, const Field* f) {
    CheckEqualCosts(*f);
    OurSearch ours(*f);
    for (auto _ : state) {
        ours.Run(f->size);
        benchmark::DoNotOptimize(ours.grid->path);
    }
    state.counters["cost"] = double(ours.RouteCost());
}

void BM_BoostAStar(benchmark::State& state, const Field* f) {
    CheckEqualCosts(*f);
    BoostSearch boostSearch(*f);
    int64_t c = 0;
    for (auto _ : state) {
        c = boostSearch.Run();
        benchmark::DoNotOptimize(c);
    }
    state.counters["cost"] = double(c);
}

[[maybe_unused]] const bool kRegistered = [] {
    for (const Field& f : Fields()) {
        benchmark::RegisterBenchmark(("BM_FindPath/" + f.name).c_str(), BM_FindPath, &f)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("BM_BoostAStar/" + f.name).c_str(), BM_BoostAStar, &f)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    }
    return true;
}();

}  // namespace
