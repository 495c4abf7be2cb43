// The shipped first mine: it loads, builds, prices its ticket from the gold placed, and lays its field
// out the way the grid, the probes and the path search rely on.
#include <gtest/gtest.h>

#include <limits>
#include <queue>

#include "engine/core/content_library.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "game/pathfinding/pathfinding.hpp"
#include "game/state/manager.hpp"
#include "tests/game/world/mine_fixture.hpp"

using namespace engine;
using game::Block;
using game::Grid;
using game::Manager;
using minetest::ChildrenByCell;

namespace {

// Loads the real first mine afresh for each test, with a fixed seed, and checks the built scene
// from several sides. SetUp runs the one frame in which the grid fills the field, so a test body
// starts from finished blocks, fog and nodes. The tests then hold two views of the same field
// against each other: the scene objects sorted by cell, and the grid's nodes with their walkable
// flag and penalty. The last test feeds those nodes both to the path search and to a Dijkstra of
// its own and compares the costs.
struct Mine1 : ::testing::Test {
    std::unique_ptr<minetest::LoadedMine> mine;
    void SetUp() override {
        mine = std::make_unique<minetest::LoadedMine>(minetest::RealContentDir(), "01_mine1", 2024);
        // The fixture leaves grid null when the scene fails to load. A fatal failure in SetUp
        // makes GoogleTest skip the test body, so grid() is not called on null.
        ASSERT_NE(mine->grid, nullptr);
    }
    Scene& scene() { return mine->scene(); }
    Grid& grid() { return *mine->grid; }
};

TEST_F(Mine1, BuildsAFullFieldUnderFogWithAnOpenSurface) {
    Grid& g = grid();
    EXPECT_EQ(g.gridSizeX, 22);
    EXPECT_EQ(g.gridSizeY, 18);
    // A cell is one unit wide and cell (0, 0) is centred on the origin, so the field's corner lies
    // half a unit left of it and below.
    EXPECT_FLOAT_EQ(g.worldBottomLeft.x, -0.5f);
    EXPECT_FLOAT_EQ(g.worldBottomLeft.y, -0.5f);
    auto blocks = ChildrenByCell(scene(), "Diggable");
    auto fog = ChildrenByCell(scene(), "FOW");
    // The scan runs one column past each side and one row below the field, so a stray block or fog
    // tile there fails too.
    for (int x = -1; x <= g.gridSizeX; ++x)
        for (int y = -1; y < g.gridSizeY; ++y) {
            bool inField = x >= 0 && x < g.gridSizeX;
            // With 18 rows the blocks reach from y = -1, a floor row under the grid, up to y = 15;
            // row 16 is the surface and row 17 the sky.
            size_t wantBlocks = inField && y <= g.gridSizeY - 3 ? 1 : 0;
            // Fog stops one row lower, at y = 14, and leaves out the floor, so the top block row
            // has none over it.
            size_t wantFog = inField && y >= 0 && y < g.gridSizeY - 3 ? 1 : 0;
            EXPECT_EQ(blocks.at(x, y).size(), wantBlocks) << x << "," << y;
            EXPECT_EQ(fog.at(x, y).size(), wantFog) << x << "," << y;
        }
    // The surface row is open ground; the sky row above it is closed by the border.
    for (int x = 0; x < g.gridSizeX; ++x) {
        EXPECT_TRUE(g.NodeAt(x, g.gridSizeY - 2).walkable) << x;
        EXPECT_EQ(g.NodeAt(x, g.gridSizeY - 2).movementPenalty, 0) << x;
        EXPECT_FALSE(g.NodeAt(x, g.gridSizeY - 1).walkable) << x;
        // Cells holding blocks count as walkable: a block makes a route dearer through its penalty
        // but does not close the cell.
        for (int y = 0; y < g.gridSizeY - 2; ++y)
            EXPECT_TRUE(g.NodeAt(x, y).walkable) << x << "," << y;
    }
}

TEST_F(Mine1, TicketPriceMatchesTheGoldPlaced) {
    int placedGold = 0;
    int preplaced = 0;
    // Row -1 is the floor under the grid; its blocks are left out of both sums.
    for (auto& [cell, objs] : ChildrenByCell(scene(), "Diggable"))
        if (cell.second >= 0)
            for (GameObject* b : objs) {
                placedGold += b->GetComponent<Block>()->goldValue;
                preplaced += b->name.rfind("Placed", 0) == 0 ? 1 : 0;
            }
    // Rows 0 to 15 hold 22 * 16 = 352 blocks, so 64 of them come without the Placed prefix.
    EXPECT_EQ(preplaced, 288) << "the blocks placed beforehand stay where they are";
    EXPECT_GT(placedGold, 0);
    EXPECT_EQ(grid().zlotoNaPlanszy, placedGold);
    // The division comes first and drops the remainder: 11 gold gives 3 * GoldPrice.
    EXPECT_EQ(Manager::Instance().TicketPrice(), (placedGold / 3) * Manager::GoldPrice);
}

TEST_F(Mine1, CellRaysAndPenaltiesReadTheBlocks) {
    Grid& g = grid();
    auto blocks = ChildrenByCell(scene(), "Diggable");
    for (int x = 0; x < g.gridSizeX; ++x)
        for (int y = 0; y <= g.gridSizeY - 3; ++y) {
            GameObject* block = blocks.at(x, y).at(0);
            // The ray starts at the cell's centre, inside the block's one-unit collider, and is
            // 0.2 long, so it ends before the cell edge at 0.5 and cannot reach the left
            // neighbour. The hit therefore depends on the raycast reporting a collider that
            // contains its origin.
            RaycastHit2D hit = Physics2D::Raycast({float(x), float(y)}, {-1, 0}, 0.2f);
            // Fatal, because the next check reads through hit.collider.
            ASSERT_TRUE(hit) << x << "," << y;
            EXPECT_EQ(hit.collider->gameObject(), block) << "not the fog, not the bounds";
            EXPECT_EQ(g.NodeAt(x, y).movementPenalty, g.PenaltyOfLayer(block->layer)) << x << "," << y;
            EXPECT_EQ(g.NodeAt(x, y).movementPenalty, block->GetComponent<Block>()->moveCost)
                << "the penalty of a kind is its dig cost";
        }
}

TEST_F(Mine1, ContentFollowsTheLayerRules) {
    ContentLibrary& content = mine->engine->content();
    // Reads the layer from the prefab's JSON without creating an object; a prefab that names none
    // counts as Default.
    auto layerOf = [&](const std::string& path) {
        return content.LoadPrefab(path)->root.value("layer", std::string("Default"));
    };
    EXPECT_EQ(scene().Find("GameBounds")->layer, LayerMask::NameToLayer("Ignore Raycast"));
    EXPECT_EQ(layerOf("Prefabs/FowBlock"), "Ignore Raycast");
    // (100, 100) lies far outside the 22 x 18 field, so the new object shares no cell with the
    // mine's own blocks.
    GameObject* fog = scene().Instantiate("Prefabs/FowBlock", {100, 100, 0});
    EXPECT_EQ(fog->tag, "FowBlock");
    ASSERT_NE(fog->GetComponent<BoxCollider2D>(), nullptr);
    EXPECT_TRUE(fog->GetComponent<BoxCollider2D>()->isTrigger);
    EXPECT_EQ(fog->GetComponent<BoxCollider2D>()->size(), Vector2(1, 1));
    struct Kind {
        const char* name;
        const char* layer;
        int moveCost;
        bool diamonds;
    } kinds[] = {{"Dirt", "Dirt", 1, false}, {"Gold", "Gold", 2, false}, {"Stone", "Stone", 3, true}};
    Scene& s = scene();
    for (const Kind& k : kinds)
        for (int v = 1; v <= 3; ++v) {
            std::string path = std::string("Prefabs/") + k.name + std::to_string(v);
            EXPECT_EQ(layerOf(path), k.layer) << path;
            GameObject* go = s.Instantiate(path, {100, 100, 0});
            Block* b = go->GetComponent<Block>();
            ASSERT_NE(b, nullptr) << path;
            EXPECT_EQ(b->moveCost, k.moveCost) << path;
            // Gold is worth its variant number and the other kinds nothing: Gold2 gives 2, Stone2
            // gives 0.
            EXPECT_EQ(b->goldValue, std::string(k.name) == "Gold" ? v : 0) << path;
            EXPECT_EQ(b->isDiamondChance, k.diamonds) << path;
            ASSERT_NE(go->GetComponent<BoxCollider2D>(), nullptr) << path;
            EXPECT_EQ(go->GetComponent<BoxCollider2D>()->size(), Vector2(1, 1)) << path;
            s.Destroy(go);
        }
}

TEST_F(Mine1, ATapAcrossTheMineFindsTheCheapestRoute) {
    Grid& g = grid();
    auto* pathfinding = scene().Find("Grid")->GetComponent<game::Pathfinding>();
    ASSERT_NE(pathfinding, nullptr);
    g.CreateGrid();
    // From the left end of the surface, (0, 16), to the bottom right cell, (21, 0), so the route
    // has to pass through the block rows.
    Vector2 start(0, float(g.gridSizeY - 2)), target(float(g.gridSizeX - 1), 0);
    pathfinding->FindPath(start, target);
    ASSERT_TRUE(g.path.has_value());
    ASSERT_FALSE(g.path->empty());
    EXPECT_EQ(g.path->back().gridX, g.gridSizeX - 1);
    EXPECT_EQ(g.path->back().gridY, 0);
    int cost = 0;
    // Each step costs 10 plus 20 per penalty point: 10 for open ground, 30 for dirt, 50 for gold,
    // 70 for stone. The path must leave out the start cell, since counting it would put the sum 10
    // above the distance computed below.
    for (const game::Node& n : *g.path)
        cost += 10 + 20 * n.movementPenalty;

    // Dijkstra over the same cells.
    const int W = g.gridSizeX, H = g.gridSizeY;
    // Cells are numbered x * H + y, so with H = 18 index 35 is column 1, row 17. The maximum marks
    // a cell not reached yet.
    std::vector<int> dist(size_t(W * H), std::numeric_limits<int>::max());
    using Item = std::pair<int, int>;
    // Pairs compare by cost first, and std::greater turns the queue into a min-heap, so the
    // cheapest open cell comes out first.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[size_t(0 * H + (H - 2))] = 0;
    open.push({0, 0 * H + (H - 2)});
    while (!open.empty()) {
        auto [d, i] = open.top();
        open.pop();
        // A cell is pushed again whenever its distance drops; its older entries with a higher cost
        // are skipped here.
        if (d > dist[size_t(i)])
            continue;
        int x = i / H, y = i % H;
        const int dx[] = {-1, 0, 0, 1}, dy[] = {0, -1, 1, 0};
        for (int k = 0; k < 4; ++k) {
            int nx = x + dx[k], ny = y + dy[k];
            if (nx < 0 || ny < 0 || nx >= W || ny >= H || !g.NodeAt(nx, ny).walkable)
                continue;
            // The cost belongs to the cell being entered, as in the sum over the path above.
            int nd = d + 10 + 20 * g.NodeAt(nx, ny).movementPenalty;
            if (nd < dist[size_t(nx * H + ny)]) {
                dist[size_t(nx * H + ny)] = nd;
                open.push({nd, nx * H + ny});
            }
        }
    }
    // Costs are compared rather than cells, because several routes can share the lowest cost.
    EXPECT_EQ(cost, dist[size_t((W - 1) * H + 0)]);
}

}  // namespace
