// The A* search on grids built from maps: the fixed cases with their tie-breaks and penalties, what a
// failed search leaves, a property test against an independent Dijkstra, and the search step for step
// against the plain one over the nodes themselves.
#include "game/pathfinding/pathfinding.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <queue>
#include <random>

#include "engine/runtime/engine.hpp"
#include "game/pathfinding/heap.hpp"
#include "game/world/grid.hpp"
#include "tests/support/temp_content.hpp"

using namespace engine;
using game::Grid;
using game::Node;
using game::Pathfinding;

namespace {

using Cells = std::vector<std::pair<int, int>>;

// Each test gets its own content folder and engine, with a Grid and a Pathfinding on one
// GameObject. Members are destroyed in reverse order, so the engine goes before the folder it was
// given. `grid` and `search` own nothing and are usable only while the engine lives.
struct Search : ::testing::Test {
    testsupport::TempDir dir;
    std::unique_ptr<Engine> engine;
    Grid* grid = nullptr;
    Pathfinding* search = nullptr;

    void SetUp() override {
        // The scene file has to be on disk before LoadSceneNow asks for it by name below.
        dir.Write("scenes/empty.json", R"({"objects": []})");
        Engine::Options o;
        o.contentDir = dir.path();
        engine = std::make_unique<Engine>(o);
        ASSERT_TRUE(engine->LoadSceneNow("empty"));
        GameObject* go = engine->activeScene()->CreateGameObject("Grid");
        // The Grid goes on before the Pathfinding, whose Awake looks it up; the assertion below
        // stops the test if that link was not made.
        grid = go->AddComponent<Grid>();
        search = go->AddComponent<Pathfinding>();
        ASSERT_EQ(search->grid.get(), grid) << "found in Awake";
    }
    /// Builds the grid from rows of text, top row first: '#' closed, '.' open, a digit: open with that
    /// penalty.
    void Map(const std::vector<std::string>& rows) {
        // The width is taken from the first row, so the map needs at least one row and no row may
        // be shorter than the first.
        int h = int(rows.size()), w = int(rows[0].size());
        std::vector<uint8_t> walkable(size_t(w * h));
        std::vector<int32_t> penalty(size_t(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The text has its top row first while y grows upwards, hence the flip; the flat
                // index runs column by column, x * h + y. In {"...", ".2."} the 2 is in rows[1] at
                // x = 1, which gives y = 0 and index 1 * 2 + 0 = 2.
                char c = rows[size_t(h - 1 - y)][size_t(x)];
                walkable[size_t(x * h + y)] = c != '#';
                penalty[size_t(x * h + y)] = c >= '0' && c <= '9' ? c - '0' : 0;
            }
        grid->SetNodesForTesting(w, h, walkable, penalty);
    }
    // Gives an empty list both for no path and for a path without steps, so a test that cares
    // about the difference checks has_value() first.
    Cells Route() const {
        Cells out;
        if (grid->path)
            for (const Node& n : *grid->path)
                out.emplace_back(n.gridX, n.gridY);
        return out;
    }
    // Works out a route's price from its cells alone, without reading gCost, so it can be held
    // against the costs the search left. The start is not part of a route and is therefore not
    // charged. For "..5" from the left end: 10 for the middle cell, then 10 + 20 * 5 = 110 for the
    // target, 120 together.
    static int CostOf(const std::vector<Node>& route) {
        int c = 0;
        for (const Node& n : route)
            c += 10 + 20 * n.movementPenalty;
        return c;
    }
};

TEST_F(Search, GetDistanceCountsStraightAndDiagonalSteps) {
    // The wanted values are 14 for each diagonal step and 10 for each straight step left over.
    // From (5,5) to (2,1) the offsets are 3 and 4: three diagonals and one straight step, 42 + 10
    // = 52. From corner to corner of a 512 grid it is 511 * 14 = 7154.
    struct Case {
        int ax, ay, bx, by, want;
    } cases[] = {{0, 0, 0, 0, 0},  {0, 0, 1, 0, 10}, {0, 0, 0, 1, 10},      {0, 0, 1, 1, 14},
                 {0, 0, 3, 1, 34}, {5, 5, 2, 1, 52}, {0, 0, 511, 511, 7154}};
    for (const Case& c : cases) {
        Node a(true, {}, c.ax, c.ay, 0), b(true, {}, c.bx, c.by, 0);
        EXPECT_EQ(Pathfinding::GetDistance(a, b), c.want);
        // The arguments are swapped because the distance must not depend on the direction it is
        // measured in.
        EXPECT_EQ(Pathfinding::GetDistance(b, a), c.want);
    }
}

TEST_F(Search, FixedCasesFollowTheTieBreaks) {
    // The two penalty cases sit on either side of a tie. With penalty 2 the straight way costs 10
    // + 40 + 10 = 60 against four plain steps for 40, so the detour wins. With penalty 1 it costs
    // 10 + 20 + 10 = 40, the same as the detour, and only the tie-break decides. A change in the
    // order of neighbours or in the heap can turn these routes without making any of them dearer.
    struct Case {
        const char* what;
        std::vector<std::string> map;
        std::pair<int, int> from, to;
        Cells want;
        int targetCost;
    } cases[] = {
        {"same cell: an empty route", {"...", "..."}, {1, 0}, {1, 0}, {}, 0},
        {"one step right", {"...", "..."}, {0, 0}, {1, 0}, {{1, 0}}, 10},
        {"(0,0) to (1,1): above is added first and expanded first",
         {"...", "..."},
         {0, 0},
         {1, 1},
         {{0, 1}, {1, 1}},
         20},
        {"penalty 2 is worth going round",
         {"...", ".2."},
         {0, 0},
         {2, 0},
         {{0, 1}, {1, 1}, {2, 1}, {2, 0}},
         40},
        {"penalty 1 costs as much as the detour: the tie goes straight",
         {"...", ".1."},
         {0, 0},
         {2, 0},
         {{1, 0}, {2, 0}},
         40},
        {"no detour: through the penalty", {"#.#", ".3."}, {0, 0}, {2, 0}, {{1, 0}, {2, 0}}, 80},
        {"the target's own penalty is paid", {"...", "..5"}, {0, 0}, {2, 0}, {{1, 0}, {2, 0}}, 120},
        {"the start's own penalty is not", {"...", "9.."}, {0, 0}, {2, 0}, {{1, 0}, {2, 0}}, 20},
        {"round a wall: below is added first, then its lower estimate wins",
         {"....", ".##.", "...."},
         {0, 1},
         {3, 1},
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}},
         50},
        {"an unwalkable start is still left", {"#..", "..."}, {0, 1}, {2, 1}, {{1, 1}, {2, 1}}, 20},
        {"a walled-in unwalkable start", {"#.#", "###"}, {0, 1}, {1, 1}, {{1, 1}}, 10},
    };
    for (const Case& c : cases) {
        Map(c.map);
        // Without this a route left by the case before could pass for this one's.
        grid->path.reset();
        search->FindPath({float(c.from.first), float(c.from.second)},
                         {float(c.to.first), float(c.to.second)});
        // Route() alone could not tell a missing path from the empty route that the same-cell case
        // wants.
        ASSERT_TRUE(grid->path.has_value()) << c.what;
        EXPECT_EQ(Route(), c.want) << c.what;
        // Map has just replaced the nodes, so the start's cost is zero and the target's gCost is
        // the price of the route itself; on nodes used before, the start's leftover would be added
        // to it.
        EXPECT_EQ(grid->NodeAt(c.to.first, c.to.second).gCost, c.targetCost) << c.what;
        EXPECT_EQ(CostOf(*grid->path), c.targetCost) << c.what;
    }
}

TEST_F(Search, FailuresLeaveThePathAsItWas) {
    // The walled-in target is open itself but has walls on all four sides, so the search has to
    // run out of cells instead of turning the target down at once. The height -0.6 rounds to -1,
    // off the grid, where cutting off the fraction would give row 0 and a valid cell.
    struct Case {
        const char* what;
        std::vector<std::string> map;
        Vector2 from, to;
    } cases[] = {
        {"unwalkable target", {"...", "..#"}, {0, 0}, {2, 0}},
        {"walled-in target", {".#.", "#.#", ".#."}, {0, 0}, {1, 1}},
        {"start off the grid", {"...", "..."}, {-1, 0}, {1, 1}},
        {"target off the grid", {"...", "..."}, {0, 0}, {3, 0}},
        {"target rounds off the grid", {"...", "..."}, {0, 0}, {2.0f, -0.6f}},
        {"start rounds off the grid", {"...", "..."}, {3.5f, 0}, {1, 1}},
    };
    // Each case is searched twice on the same nodes: first with no path, which must stay absent,
    // then with a marker route that must stay in place. The marker's cell (7,7) lies outside all
    // these maps, so no search here could have produced it.
    for (const Case& c : cases) {
        Map(c.map);
        grid->path.reset();
        search->FindPath(c.from, c.to);
        EXPECT_FALSE(grid->path.has_value()) << c.what << ": still none";
        std::vector<Node> earlier{Node(true, {7, 7, 0}, 7, 7, 0)};
        grid->path = earlier;
        search->FindPath(c.from, c.to);
        ASSERT_TRUE(grid->path.has_value()) << c.what;
        ASSERT_EQ(grid->path->size(), 1u) << c.what;
        EXPECT_EQ((*grid->path)[0].gridX, 7) << c.what << ": the earlier route stays";
    }
}

TEST_F(Search, CostsAreNotResetBeforeASearch) {
    Map({"....", "...."});
    grid->NodeAt(0, 0).gCost = 100;  // left over on the start cell
    search->FindPath({0, 0}, {3, 0});
    EXPECT_EQ(Route(), (Cells{{1, 0}, {2, 0}, {3, 0}}));
    // Three plain steps cost 30 on top of the 100 left on the start. The shift is the same for
    // every way out of the start, so the route itself does not change.
    EXPECT_EQ(grid->NodeAt(3, 0).gCost, 130) << "every cost shifts by the start's leftover";
}

// The route holds Node values, not pointers into the grid, so it must stay readable after the
// grid's nodes are replaced. Their parent links have to be null, as a link into the old nodes
// would dangle after the second Map.
TEST_F(Search, RouteEntriesOutliveTheGridTheyCameFrom) {
    Map({"...", "..."});
    search->FindPath({0, 0}, {2, 1});
    ASSERT_TRUE(grid->path.has_value());
    Cells before = Route();
    Map({"#####", "#####", "#####"});  // the nodes are replaced
    EXPECT_EQ(Route(), before);
    for (const Node& n : *grid->path)
        EXPECT_EQ(n.parent, nullptr);
    EXPECT_EQ(grid->path->back().worldPosition, Vector3(2, 1, 0));
}

// An independent shortest-path search: Dijkstra over side steps, cost 10 + 20 * penalty of the cell
// entered; the start may be unwalkable, every other cell must be walkable.
std::vector<int> Dijkstra(const Grid& g, int sx, int sy) {
    // Unreachable cells keep the largest int in the result, which callers test for. The layout is
    // x * H + y, as in the grid.
    const int W = g.gridSizeX, H = g.gridSizeY;
    std::vector<int> dist(size_t(W * H), std::numeric_limits<int>::max());
    using Item = std::pair<int, int>;
    // std::greater turns the queue into a smallest-first one; pairs compare by distance, then by
    // cell index.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[size_t(sx * H + sy)] = 0;
    open.push({0, sx * H + sy});
    while (!open.empty()) {
        auto [d, i] = open.top();
        open.pop();
        // A cell is pushed again whenever a shorter way to it is found, and the older entry stays
        // in the queue. Such an entry carries a distance above the recorded one and is dropped
        // here.
        if (d > dist[size_t(i)])
            continue;
        // The inverse of x * H + y: with H = 2, index 5 is x = 2, y = 1.
        const int x = i / H, y = i % H;
        const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            int nx = x + dx[k], ny = y + dy[k];
            if (nx < 0 || ny < 0 || nx >= W || ny >= H)
                continue;
            const Node& n = g.NodeAt(nx, ny);
            // Walkability is asked only of cells being entered, which is what lets the route leave
            // an unwalkable start.
            if (!n.walkable)
                continue;
            int nd = d + 10 + 20 * n.movementPenalty;
            if (nd < dist[size_t(nx * H + ny)]) {
                dist[size_t(nx * H + ny)] = nd;
                open.push({nd, nx * H + ny});
            }
        }
    }
    return dist;
}

TEST_F(Search, RoutesOnRandomGridsAreConnectedWalkableAndOptimal) {
    // A fixed seed, so a failing round can be run again with the same fields and cells.
    std::mt19937 rng(20240601);
    int found = 0, unreachable = 0;
    for (int round = 0; round < 300; ++round) {
        const int w = 2 + int(rng() % 30), h = 2 + int(rng() % 30);
        // Between 0 and 39 percent of the cells become walls, enough to cut some targets off while
        // most fields stay passable.
        const double wallShare = (rng() % 40) / 100.0;
        std::vector<uint8_t> walkable(size_t(w * h));
        std::vector<int32_t> penalty(size_t(w * h));
        for (size_t i = 0; i < walkable.size(); ++i) {
            walkable[i] = (rng() % 1000) / 1000.0 >= wallShare;
            penalty[i] = rng() % 3 == 0 ? int(rng() % 4) : 0;
        }
        grid->SetNodesForTesting(w, h, walkable, penalty);
        // Several searches on the same nodes, as between two taps without a rebuild: only the start
        // cell's leftover cost may shift the costs, and a start that was never reached has none.
        for (int s = 0; s < 4; ++s) {
            const int sx = int(rng() % unsigned(w)), sy = int(rng() % unsigned(h));
            const int tx = int(rng() % unsigned(w)), ty = int(rng() % unsigned(h));
            // Taken before the search, because costs stay on the nodes from one search to the next
            // and the target's final cost is measured from this one.
            const int leftover = grid->NodeAt(sx, sy).gCost;
            std::vector<int> dist = Dijkstra(*grid, sx, sy);
            grid->path.reset();
            search->FindPath({float(sx), float(sy)}, {float(tx), float(ty)});
            const int best = dist[size_t(tx * h + ty)];
            // A start that is also the target has distance 0 even when it is a wall, so that case
            // counts as found and wants an empty route.
            if (best == std::numeric_limits<int>::max()) {
                EXPECT_FALSE(grid->path.has_value()) << "round " << round;
                ++unreachable;
                continue;
            }
            ++found;
            ASSERT_TRUE(grid->path.has_value()) << "round " << round;
            const std::vector<Node>& route = *grid->path;
            // The route leaves out the start, so the walk begins there: each entry must be one
            // side step from the cell before it, and the last must be the target.
            int px = sx, py = sy;
            for (const Node& n : route) {
                ASSERT_EQ(std::abs(n.gridX - px) + std::abs(n.gridY - py), 1) << "round " << round;
                ASSERT_TRUE(grid->NodeAt(n.gridX, n.gridY).walkable) << "round " << round;
                px = n.gridX;
                py = n.gridY;
            }
            EXPECT_EQ(std::make_pair(px, py), std::make_pair(tx, ty)) << "round " << round;
            EXPECT_EQ(CostOf(route), best) << "round " << round;
            if (!route.empty()) {
                EXPECT_EQ(grid->NodeAt(tx, ty).gCost, leftover + best) << "round " << round;
            }
        }
    }
    // Of the 1200 searches both kinds must turn up often enough; otherwise a change to the
    // generator could leave one branch above almost unchecked.
    EXPECT_GT(found, 600);
    EXPECT_GT(unreachable, 20);
}

// The search written plainly over the nodes: their own costs and links, a Heap<Node> as the open set,
// the closed set a flag per cell. Returns the route as the cells' flat indexes, or none.
std::optional<std::vector<int>> PlainSearch(std::vector<Node>& nodes, int W, int H, int start, int target) {
    // Room for one entry per cell is enough: a cell is added only when it is neither open nor
    // closed.
    game::Heap<Node> openSet(W * H);
    std::vector<uint8_t> closedSet(nodes.size(), 0);
    auto index = [&](const Node& n) { return n.gridX * H + n.gridY; };
    // The start goes in with whatever gCost it already has and without a look at whether it is
    // walkable.
    openSet.Add(nodes[size_t(start)]);
    while (openSet.Count() > 0) {
        Node& current = openSet.RemoveFirst();
        closedSet[size_t(index(current))] = 1;
        // The target is tested when it is removed, not when it is first reached, so a cheaper way
        // to it found in the meantime still counts.
        if (index(current) == target) {
            std::vector<int> route;
            // The walk back has to stop at the start's address and not at a null link, since the
            // start may still carry a parent from an earlier search. When start and target are one
            // cell the loop does not run and the route is empty.
            for (Node* n = &current; n != &nodes[size_t(start)]; n = n->parent)
                route.push_back(index(*n));
            std::reverse(route.begin(), route.end());
            return route;
        }
        const int x = current.gridX, y = current.gridY;
        // The order left, below, above, right is part of the result: cells of equal cost reach the
        // heap in this order. From (0,0) the cell above is added before the one to the right.
        const std::pair<int, int> sides[] = {{x - 1, y}, {x, y - 1}, {x, y + 1}, {x + 1, y}};
        for (auto [nx, ny] : sides) {
            if (nx < 0 || ny < 0 || nx >= W || ny >= H)
                continue;
            Node& neighbour = nodes[size_t(nx * H + ny)];
            if (!neighbour.walkable || closedSet[size_t(index(neighbour))])
                continue;
            const int cost =
                current.gCost + Pathfinding::GetDistance(current, neighbour) + neighbour.movementPenalty * 20;
            const bool inOpenSet = openSet.Contains(neighbour);
            // A cell that is not open takes the new cost whatever it holds, because its old gCost
            // may come from an earlier search. Only for an open cell does the comparison decide.
            if (cost < neighbour.gCost || !inOpenSet) {
                neighbour.gCost = cost;
                neighbour.hCost = Pathfinding::GetDistance(neighbour, nodes[size_t(target)]);
                neighbour.parent = &current;
                // The costs are written before the heap is told, so that it places the node by its
                // new key.
                if (inOpenSet)
                    openSet.UpdateItem(neighbour);
                else
                    openSet.Add(neighbour);
            }
        }
    }
    return std::nullopt;
}

// Ties decide which of several cheapest routes the miner walks: the search must take exactly the
// plain search's route and leave every node with the costs, link and heap slot the plain one gives it,
// over several searches on the same nodes (each start keeps what the search before left on it).
TEST_F(Search, StepForStepThePlainSearchOverTheNodes) {
    std::mt19937 rng(77);
    for (int round = 0; round < 120; ++round) {
        const int w = 2 + int(rng() % 40), h = 2 + int(rng() % 40);
        std::vector<uint8_t> walkable(size_t(w * h));
        std::vector<int32_t> penalty(size_t(w * h));
        // Every fourth field has penalties a byte cannot hold, some below zero: the search then keeps
        // its keys wide, and reads those penalties from the grid.
        const bool unusual = round % 4 == 3;
        for (size_t i = 0; i < walkable.size(); ++i) {
            walkable[i] = rng() % 5 != 0;
            const int unusualPenalties[] = {-1, 0, 2, 15, 40};
            penalty[i] = unusual ? unusualPenalties[rng() % 5] : rng() % 3 == 0 ? int(rng() % 4) : 0;
        }
        grid->SetNodesForTesting(w, h, walkable, penalty);
        // Copied before any search has linked the nodes: a link copied later would point into the
        // grid's nodes, not into `plain`. From here on both sets gather their own leftovers over
        // the five searches.
        std::vector<Node> plain = grid->nodes();
        for (int s = 0; s < 5; ++s) {
            const int start = int(rng() % unsigned(w * h)), target = int(rng() % unsigned(w * h));
            const auto want = PlainSearch(plain, w, h, start, target);
            grid->path.reset();
            search->FindPath({float(start / h), float(start % h)}, {float(target / h), float(target % h)});
            ASSERT_EQ(grid->path.has_value(), want.has_value()) << "round " << round << " search " << s;
            // When neither search finds a way, only the route check is skipped; the node
            // comparison below still runs.
            if (want) {
                std::vector<int> got;
                for (const Node& n : *grid->path)
                    got.push_back(n.gridX * h + n.gridY);
                ASSERT_EQ(got, *want) << "round " << round << " search " << s;
            }
            const std::vector<Node>& nodes = grid->nodes();
            for (size_t i = 0; i < nodes.size(); ++i) {
                const Node &a = nodes[i], &b = plain[i];
                // The two sets of nodes live at different addresses, so links are compared as cell
                // indexes, with -1 for no link.
                const long parentA = a.parent ? long(a.parent - nodes.data()) : -1;
                const long parentB = b.parent ? long(b.parent - plain.data()) : -1;
                // All cells are compared, not just those on the route, so a difference in
                // expansion order shows even where both routes agree.
                ASSERT_TRUE(a.gCost == b.gCost && a.hCost == b.hCost && a.HeapIndex() == b.HeapIndex() &&
                            parentA == parentB)
                    << "round " << round << " search " << s << " cell " << i << ": g " << a.gCost << "/"
                    << b.gCost << " h " << a.hCost << "/" << b.hCost << " slot " << a.HeapIndex() << "/"
                    << b.HeapIndex() << " parent " << parentA << "/" << parentB;
            }
        }
    }
}

}  // namespace
