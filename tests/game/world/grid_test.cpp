// The mine's build on small fields (placement rows, fog, the floor row, blocks placed beforehand, the
// gold total and ticket price, the shares of the three kinds) and the walkability grid built from it.
#include "game/world/grid.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/dump_hooks.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "game/pathfinding/pathfinding.hpp"
#include "game/state/manager.hpp"
#include "tests/game/world/mine_fixture.hpp"

using namespace engine;
using game::Block;
using game::Grid;
using game::Manager;
using game::Node;
using minetest::ChildrenByCell;
using minetest::MineLayout;

namespace {

// mine comes after dir so that the engine goes away before the directory it reads from. Tests call
// Build themselves, and may do so several times with different layouts.
struct GridBuild : ::testing::Test {
    testsupport::TempDir dir;
    std::unique_ptr<minetest::LoadedMine> mine;

    void SetUp() override {
        minetest::CopyRealContent(dir);
        // A dirt-looking block that carries gold: placed blocks count their gold whatever their kind.
        dir.Write("prefabs/RichDirt.json", R"({"name": "RichDirt", "layer": "Dirt", "components": [
            {"type": "BoxCollider2D", "size": [1, 1]}, {"type": "Block", "moveCost": 1, "goldValue": 7}]})");
        // Stands for whatever closes a cell: the tests put it on the Marker layer to make a node
        // unwalkable. As a trigger of full cell size it covers the cell it is centred on.
        dir.Write("prefabs/TestMarker.json", R"({"name": "TestMarker", "layer": "Marker", "components": [
            {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true}]})");
    }
    // Writes the layout over the same scene file and loads it. The returned reference dies with
    // the next Build, which drops the previous mine. The fixed default seed makes the random draws
    // repeat from run to run; beforeStart lets a test prepare state that the build should
    // overwrite.
    Grid& Build(const MineLayout& layout, uint64_t seed = 7, const std::function<void()>& beforeStart = {}) {
        dir.Write("scenes/t.json", minetest::MineSceneJson(layout));
        mine.reset();  // one engine at a time
        mine = std::make_unique<minetest::LoadedMine>(dir.path(), "t", seed, beforeStart);
        EXPECT_NE(mine->grid, nullptr);
        return *mine->grid;
    }
    Scene& scene() { return mine->scene(); }
};

// The expected penalties are written out here rather than read from the grid, so a changed value
// in the game shows up as a failure. A layer outside these three, like an empty cell, costs 0.
int PenaltyOfLayerName(const std::string& layer) {
    if (layer == "Dirt")
        return 1;
    if (layer == "Gold")
        return 2;
    if (layer == "Stone")
        return 3;
    return 0;
}

TEST_F(GridBuild, TenRowsPlaceBlocksFogAndTheFloorRow) {
    Grid& g = Build({.width = 4, .height = 10});
    EXPECT_EQ(g.gridSizeX, 4);
    EXPECT_EQ(g.gridSizeY, 10);
    // Cells are one unit wide with their centres on whole coordinates, so the corner of cell (0,
    // 0) lies half a cell below and left of the origin.
    EXPECT_FLOAT_EQ(g.worldBottomLeft.x, -0.5f);
    EXPECT_FLOAT_EQ(g.worldBottomLeft.y, -0.5f);
    auto blocks = ChildrenByCell(scene(), "Diggable");
    auto fog = ChildrenByCell(scene(), "FOW");
    for (int x = 0; x < 4; ++x) {
        ASSERT_EQ(blocks.at(x, -1).size(), 1u) << "floor at column " << x;
        EXPECT_EQ(LayerMask::LayerToName(blocks.at(x, -1)[0]->layer), "Dirt");
        for (int y = 0; y < 10; ++y) {
            // The top two rows stay free of blocks, and fog stops one row lower still: with height
            // 10, blocks fill y = 0 .. 7 and fog y = 0 .. 6. The floor at y = -1 lies outside the
            // grid's own rows.
            size_t wantBlocks = y <= 7 ? 1 : 0;
            size_t wantFog = y <= 6 ? 1 : 0;
            EXPECT_EQ(blocks.at(x, y).size(), wantBlocks) << "cell " << x << "," << y;
            EXPECT_EQ(fog.at(x, y).size(), wantFog) << "cell " << x << "," << y;
        }
    }
    size_t total = 0;
    for (auto& [cell, objs] : blocks)
        total += objs.size();
    EXPECT_EQ(total, 4u * 9u);  // 8 rows plus the floor, nothing anywhere else
    // Collects the distinct rotations. They are compared exactly, so they must be plain multiples
    // of a quarter turn, and more than one must occur, or the blocks would not be turned at random
    // at all.
    std::set<float> turns;
    for (auto& [cell, objs] : blocks)
        for (GameObject* b : objs) {
            turns.insert(b->transform().rotation());
            EXPECT_NE(b->GetComponent<Block>(), nullptr);
        }
    for (float t : turns)
        EXPECT_TRUE(t == 0.0f || t == -90.0f || t == -180.0f || t == -270.0f) << t;
    EXPECT_GT(turns.size(), 1u);
    for (auto& [cell, objs] : fog) {
        EXPECT_EQ(objs[0]->tag, "FowBlock");
        EXPECT_EQ(objs[0]->transform().rotation(), 0.0f);
    }
}

TEST_F(GridBuild, LowFieldsGetOnlyTheFloorAndAZeroTicket) {
    // Two rows are kept free at the top, so heights 1 and 2 leave no room for blocks, while height
    // 3 leaves row 0 alone: 5 columns, 5 blocks. Fog would need a fourth row.
    struct Case {
        int height;
        size_t blocksInField;
    } cases[] = {{1, 0}, {2, 0}, {3, 5}};
    for (const Case& c : cases) {
        // The price is set to 999 before the build, so the zero expected below must have been
        // written by the build and cannot be a leftover or a default.
        Grid& g = Build({.width = 5, .height = c.height}, 7, [] { Manager::Instance().SetTicketPrice(999); });
        auto blocks = ChildrenByCell(scene(), "Diggable");
        size_t inField = 0;
        for (auto& [cell, objs] : blocks) {
            if (cell.second >= 0)
                inField += objs.size();
            if (cell.second >= 0) {
                EXPECT_EQ(cell.second, 0) << "height " << c.height;
            }
        }
        EXPECT_EQ(inField, c.blocksInField) << "height " << c.height;
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(blocks.at(x, -1).size(), 1u);
        EXPECT_TRUE(ChildrenByCell(scene(), "FOW").empty()) << "height " << c.height;
        // At height 3 the row may hold gold, depending on the draws, so the zero total is required
        // just for the fields without blocks.
        if (c.height <= 2) {
            EXPECT_EQ(g.zlotoNaPlanszy, 0);
            EXPECT_EQ(Manager::Instance().TicketPrice(), 0);
        }
    }
}

TEST_F(GridBuild, PlacedBlocksAreKeptCountedAndFogged) {
    // (1, 1) lies under the fog line, (2, 3) in the top block row of a 6-row field (no fog there).
    Grid& g = Build({.width = 3,
                     .height = 6,
                     .placedBlocks = R"({"prefab": "Prefabs/RichDirt", "name": "Low", "position": [1, 1, 0]},
                                        {"prefab": "Prefabs/Stone1", "name": "Top", "position": [2, 3, 0]})"});
    auto blocks = ChildrenByCell(scene(), "Diggable");
    auto fog = ChildrenByCell(scene(), "FOW");
    // Exactly one block in the cell shows that generation skipped a place already taken; the name
    // shows that the survivor is the placed one.
    ASSERT_EQ(blocks.at(1, 1).size(), 1u);
    EXPECT_EQ(blocks.at(1, 1)[0]->name, "Low");
    ASSERT_EQ(blocks.at(2, 3).size(), 1u);
    EXPECT_EQ(blocks.at(2, 3)[0]->name, "Top");
    EXPECT_EQ(fog.at(1, 1).size(), 1u);
    EXPECT_EQ(fog.at(2, 3).size(), 0u);

    // The gold total: the placed blocks' gold (7 + 0) plus that of every generated gold block.
    int generatedGold = 0;
    // Recounts the gold from the scene. The two placed blocks are left out because their 7 + 0 is
    // added separately, and the floor row because it lies below the field.
    for (auto& [cell, objs] : blocks)
        for (GameObject* b : objs)
            if (cell.second >= 0 && b->name != "Low" && b->name != "Top" &&
                LayerMask::LayerToName(b->layer) == "Gold")
                generatedGold += b->GetComponent<Block>()->goldValue;
    EXPECT_EQ(g.zlotoNaPlanszy, 7 + generatedGold);
    // The division is between integers and drops the remainder before the price is applied: a
    // total of 8 gives 2 * GoldPrice, just as 7 or 6 would.
    EXPECT_EQ(Manager::Instance().TicketPrice(), (g.zlotoNaPlanszy / 3) * Manager::GoldPrice);
}

TEST(GridDraw, SplitsIntoStoneGoldAndDirt) {
    // The edges are tested one float apart. 0.54f is slightly above 0.54 and so already Gold,
    // whereas 0.7f is slightly below 0.7 and still Gold; the next float up is Stone. Comparing in
    // single precision could move either edge.
    struct Draw {
        float r;
        Grid::BlockKind kind;
    } draws[] = {
        {0.0f, Grid::BlockKind::Dirt},
        {std::nextafter(0.54f, 0.0f), Grid::BlockKind::Dirt},
        {0.54f, Grid::BlockKind::Gold},  // the float nearest 0.54 lies above it in double precision
        {0.6f, Grid::BlockKind::Gold},
        {0.7f, Grid::BlockKind::Gold},
        {std::nextafter(0.7f, 1.0f), Grid::BlockKind::Stone},
        {1.0f, Grid::BlockKind::Stone},
    };
    for (const Draw& d : draws)
        EXPECT_EQ(Grid::KindOfDraw(d.r), d.kind) << d.r;
}

TEST_F(GridBuild, SharesOfTheKindsOverManyDraws) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        // The two free rows leave 50 of the 52, and 40 * 50 gives the 2000 cells that the shares
        // are divided by.
        Grid& g = Build({.width = 40, .height = 52}, seed);  // 2000 generated cells
        std::map<std::string, int> count;
        std::set<int> goldValues;
        int gold = 0;
        for (auto& [cell, objs] : ChildrenByCell(scene(), "Diggable")) {
            // The floor is Dirt in each column, so counting it would add 40 blocks that were never
            // drawn and raise the Dirt share.
            if (cell.second < 0)
                continue;
            std::string layer = LayerMask::LayerToName(objs[0]->layer);
            ++count[layer];
            if (layer == "Gold") {
                gold += objs[0]->GetComponent<Block>()->goldValue;
                goldValues.insert(objs[0]->GetComponent<Block>()->goldValue);
            }
        }
        const double n = 2000.0;
        EXPECT_EQ(count["Stone"] + count["Gold"] + count["Dirt"], 2000);
        // The tolerance is wide against chance: for the Dirt share over 2000 draws one standard
        // deviation is about 0.011, so 0.04 is more than three of them. The seeds are fixed, so
        // the outcome does not vary between runs.
        EXPECT_NEAR(count["Stone"] / n, 0.30, 0.04) << "seed " << seed;
        EXPECT_NEAR(count["Gold"] / n, 0.16, 0.04) << "seed " << seed;
        EXPECT_NEAR(count["Dirt"] / n, 0.54, 0.04) << "seed " << seed;
        EXPECT_EQ(goldValues, (std::set<int>{1, 2, 3})) << "every gold variant is drawn";
        // No blocks were placed beforehand here, so the grid's total has to equal the sum over the
        // generated gold alone.
        EXPECT_EQ(g.zlotoNaPlanszy, gold);
    }
}

TEST_F(GridBuild, PenaltiesAreReadOffTheBlocksUnderTheFog) {
    Grid& g = Build({.width = 8, .height = 12});
    auto blocks = ChildrenByCell(scene(), "Diggable");
    for (int x = 0; x < g.gridSizeX; ++x)
        for (int y = 0; y < g.gridSizeY; ++y) {
            const Node& n = g.NodeAt(x, y);
            EXPECT_EQ(n.gridX, x);
            EXPECT_EQ(n.gridY, y);
            EXPECT_EQ(n.worldPosition, Vector3(float(x), float(y), 0));
            EXPECT_TRUE(n.walkable);
            // In the top two rows there is no block; the null then stands both for a penalty of 0
            // and for a ray that hits nothing.
            GameObject* block = blocks.at(x, y).empty() ? nullptr : blocks.at(x, y)[0];
            int want = block ? PenaltyOfLayerName(LayerMask::LayerToName(block->layer)) : 0;
            EXPECT_EQ(n.movementPenalty, want) << "cell " << x << "," << y;
            // The cell ray sees the block itself, never the fog or the bounds that also cover the centre.
            RaycastHit2D hit = Physics2D::Raycast({float(x), float(y)}, {-1, 0}, 0.2f);
            // The ray starts at the cell's centre and runs 0.2 to the left, well short of the edge
            // at 0.5, so a block next door cannot be mistaken for this cell's own.
            EXPECT_EQ(hit.collider ? hit.collider->gameObject() : nullptr, block) << "cell " << x << "," << y;
        }
}

TEST_F(GridBuild, CreateGridSeesABlockUntilTheFrameThatRemovesIt) {
    Grid& g =
        Build({.width = 5,
               .height = 8,
               .placedBlocks = R"({"prefab": "Prefabs/Stone2", "name": "Dug", "position": [2, 2, 0]})"});
    EXPECT_EQ(g.NodeAt(2, 2).movementPenalty, 3);
    // Destroy only marks the block. The CreateGrid right after it still finds the collider and
    // keeps the stone's penalty of 3; the cell opens up once a frame has run and the grid is
    // created again.
    scene().Destroy(scene().Find("Dug"));
    g.CreateGrid();
    EXPECT_EQ(g.NodeAt(2, 2).movementPenalty, 3) << "the destroy takes effect at the end of the frame";
    mine->engine->Frame(0.02f);
    g.CreateGrid();
    EXPECT_TRUE(g.NodeAt(2, 2).walkable);
    EXPECT_EQ(g.NodeAt(2, 2).movementPenalty, 0) << "only the fog is left there, and rays do not see it";
    // With height 8 the fog reaches up to row 4, so cell (2, 2) is fogged. Digging the block out
    // does not take its fog along.
    EXPECT_EQ((ChildrenByCell(scene(), "FOW").at(2, 2).size()), 1u);
    // The cell beside it must keep the penalty of its own block, which shows that the change
    // stayed within the dug cell.
    EXPECT_EQ(
        g.NodeAt(1, 2).movementPenalty,
        PenaltyOfLayerName(LayerMask::LayerToName(ChildrenByCell(scene(), "Diggable").at(1, 2)[0]->layer)));
}

TEST_F(GridBuild, UnwalkableLayersCloseACellAndDropItsPenalty) {
    Grid& g = Build({.width = 4, .height = 8});
    // Markers come later in play (a sideways dig places one): the next CreateGrid sees them at once.
    scene().Instantiate("Prefabs/TestMarker", Vector3(1, 3, 0));
    // The walkability circle has radius 0.3: a marker reaching 0.15 into cell (2, 5) leaves it open.
    scene().Instantiate("Prefabs/TestMarker", Vector3(2.85f, 5, 0));
    g.CreateGrid();
    // Blocks fill rows 0 .. 5 here, so the marker shares cell (1, 3) with a block whose penalty
    // must give way to the closed state.
    EXPECT_FALSE(g.NodeAt(1, 3).walkable);
    EXPECT_EQ(g.NodeAt(1, 3).movementPenalty, 0) << "a closed cell carries no penalty, block or not";
    // The second marker spans x = 2.35 .. 3.35. The circle around 2 ends at 2.3 and misses it,
    // while the one around 3 covers 2.7 .. 3.3 and lies inside it, so cell (3, 5) closes.
    EXPECT_TRUE(g.NodeAt(2, 5).walkable);
    EXPECT_FALSE(g.NodeAt(3, 5).walkable);
    int closed = 0;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 8; ++y)
            closed += g.NodeAt(x, y).walkable ? 0 : 1;
    // Counting over the whole field catches a marker that closes some further cell, which the
    // checks above would not notice.
    EXPECT_EQ(closed, 2);
}

TEST_F(GridBuild, NodeFromWorldPointRoundsHalvesToEvenWithoutClamping) {
    Grid& g = Build({.width = 4, .height = 10});
    // Halves go to the even neighbour: 2.5 becomes 2 but 3.5 becomes 4. That is why x = 3.5 falls
    // off a field 4 wide and y = 9.5 off one 10 high, while -0.5 still lands on 0. Points outside
    // give null instead of the nearest cell, and x and y are then not compared.
    struct Case {
        Vector2 p;
        bool found;
        int x, y;
    } cases[] = {
        {{2.5f, 3.5f}, true, 2, 4},    {{-0.6f, 0.0f}, false, 0, 0}, {{-0.5f, 0.0f}, true, 0, 0},
        {{-0.51f, 0.0f}, false, 0, 0}, {{3.4f, 9.4f}, true, 3, 9},   {{3.5f, 0.0f}, false, 0, 0},
        {{1.5f, 8.5f}, true, 2, 8},    {{0.0f, 9.5f}, false, 0, 0},  {{1.49f, 0.51f}, true, 1, 1},
        {{0.0f, -0.5f}, true, 0, 0},   {{0.0f, -1.5f}, false, 0, 0}, {{100.0f, 0.0f}, false, 0, 0},
    };
    for (const Case& c : cases) {
        Node* n = g.NodeFromWorldPoint(c.p);
        ASSERT_EQ(n != nullptr, c.found) << c.p.x << "," << c.p.y;
        if (n) {
            EXPECT_EQ(std::make_pair(n->gridX, n->gridY), std::make_pair(c.x, c.y)) << c.p.x << "," << c.p.y;
        }
    }
}

TEST_F(GridBuild, NeighboursComeLeftBelowAboveRight) {
    // The order is part of the contract, since the path search breaks ties by which cell entered
    // its open set first. Cells beyond the edge are left out rather than returned as null, so a
    // corner has two neighbours.
    Grid& g = Build({.width = 4, .height = 10});
    using Cells = std::vector<std::pair<int, int>>;
    struct Case {
        int x, y;
        Cells want;
    } cases[] = {
        {0, 0, {{0, 1}, {1, 0}}}, {2, 5, {{1, 5}, {2, 4}, {2, 6}, {3, 5}}},
        {3, 9, {{2, 9}, {3, 8}}}, {3, 0, {{2, 0}, {3, 1}}},
        {0, 9, {{0, 8}, {1, 9}}},
    };
    for (const Case& c : cases) {
        Cells got;
        for (Node* n : g.GetNeighbours(g.NodeAt(c.x, c.y)))
            got.emplace_back(n->gridX, n->gridY);
        EXPECT_EQ(got, c.want) << c.x << "," << c.y;
        // The caller supplies room for four pointers, and just the first count of them are filled
        // in, so the loop must stop at count and not at the array's size.
        std::array<Node*, 4> fast{};
        int count = g.GetNeighbours(g.NodeAt(c.x, c.y), fast);
        Cells same;
        for (int i = 0; i < count; ++i)
            same.emplace_back(fast[i]->gridX, fast[i]->gridY);
        EXPECT_EQ(same, c.want) << "the allocation-free form keeps the order";
    }
}

TEST_F(GridBuild, DumpShowsTheGridAndTheRoute) {
    // Looks a hook up by its key and returns an empty one when the key is not registered, which
    // the two assertions below turn into a clear failure before anything is called.
    auto hook = [](const std::string& key) {
        for (auto& [k, h] : DumpHooks::All())
            if (k == key)
                return h;
        return DumpHooks::Hook{};
    };
    ASSERT_TRUE(hook("grid"));
    ASSERT_TRUE(hook("path"));
    Grid& g = Build({.width = 3,
                     .height = 6,
                     .extraObjects = R"({"prefab": "Prefabs/TestMarker", "position": [0, 4, 0]})"});
    Json grid = hook("grid")(*mine->engine);
    EXPECT_EQ(grid["sizeX"], 3);
    EXPECT_EQ(grid["sizeY"], 6);
    // The dumped arrays are indexed column first: three columns of six rows, so [0][4] is the
    // marker's cell (0, 4).
    ASSERT_EQ(grid["walkable"].size(), 3u);
    ASSERT_EQ(grid["walkable"][0].size(), 6u);
    EXPECT_EQ(grid["walkable"][0][4], false);
    EXPECT_EQ(grid["walkable"][1][4], true);
    EXPECT_EQ(grid["movementPenalty"][2][0], g.NodeAt(2, 0).movementPenalty);
    EXPECT_TRUE(hook("path")(*mine->engine).is_null()) << "no route before the first search";
    // Rows 4 and 5 hold no blocks, so penalties play no part. The marker closes (0, 4), which
    // forces the first step to (1, 5); from there the cell below is visited before the one to the
    // right. The dumped route leaves out the start and includes the target.
    scene().Find("Grid")->GetComponent<game::Pathfinding>()->FindPath({0, 5}, {2, 4});
    // (1, 4) and (2, 5) tie; (1, 4) entered the open set first, and from it the target is one step away.
    EXPECT_EQ(hook("path")(*mine->engine), Json::parse("[[1,5],[1,4],[2,4]]"));
}

TEST(GridDump, IsNullWithoutAGrid) {
    testsupport::TempDir dir;
    dir.Write("scenes/empty.json", R"({"objects": []})");
    Engine::Options o;
    o.contentDir = dir.path();
    Engine engine(o);
    ASSERT_TRUE(engine.LoadSceneNow("empty"));
    // The hooks are registered apart from any scene, so they can be called with no Grid present
    // and must then answer null instead of failing.
    for (auto& [k, h] : DumpHooks::All())
        if (k == "grid" || k == "path") {
            EXPECT_TRUE(h(engine).is_null()) << k;
        }
}

TEST_F(GridBuild, BrokenFieldSettingsFailTheLoadNamingTheField) {
    // The cell count each way is the bounds divided by twice the radius: 4 / (2 * 0.5) gives 4,
    // 0.4 gives 0, and 4 / 2e-30 gives 2e+30, far beyond an int. 500 * 501 is 250500, a single row
    // over the limit of 250000.
    struct Case {
        const char* what;
        const char* boundsSize;
        const char* nodeRadius;
        const char* expect;
    } cases[] = {
        {"zero radius", "[4, 4]", "0", "field 'nodeRadius': nodeRadius must be a positive number"},
        {"negative radius", "[4, 4]", "-1", "field 'nodeRadius': nodeRadius must be a positive number"},
        {"negative bounds", "[-4, 4]", "0.5", "field 'gameBounds': the bounds give a field of -4 x 4 cells"},
        // 16 million cells would take gigabytes: far over the limit.
        {"huge bounds", "[4000, 4000]", "0.5",
         "field 'gameBounds': the bounds give a field of 4000 x 4000 cells; a mine has 0 to 250000 cells"},
        {"one row over", "[500, 501]", "0.5", "field of 500 x 501 cells"},
        {"no cells", "[0, 0]", "0.5",
         "field 'gameBounds': the bounds give a field of 0 x 0 cells; a mine has at least one cell each way"},
        {"no columns", "[0.4, 6]", "0.5", "field of 0 x 6 cells; a mine has at least one cell each way"},
        {"a radius too small for the bounds", "[4, 4]", "1e-30", "field of 2e+30 x 2e+30 cells"},
    };
    for (const Case& c : cases) {
        dir.Write("scenes/bad.json", std::string(R"({"objects": [
            {"name": "GameBounds", "layer": "Ignore Raycast", "components": [{"type": "BoxCollider2D", "size": )") +
                                         c.boundsSize + R"(}]},
            {"name": "Diggable"}, {"name": "FOW"},
            {"name": "Grid", "components": [{"type": "Grid", "diggable": "Diggable", "fow": "FOW",
                "gameBounds": "GameBounds", "nodeRadius": )" +
                                         c.nodeRadius + R"(,
                "dirtBlock": ["Prefabs/Dirt1"], "goldBlock": ["Prefabs/Gold1"], "stoneBlock": ["Prefabs/Stone1"],
                "fowBlock": "Prefabs/FowBlock"}, {"type": "Pathfinding"}]}]})");
        // The capture has to surround the load, because that is where the error is printed. It is
        // ended before the checks, so that their own messages reach the console.
        testing::internal::CaptureStderr();
        minetest::LoadedMine bad(dir.path(), "bad", 1);
        std::string err = testing::internal::GetCapturedStderr();
        // A refused setting leaves no active scene at all, rather than one with a half-made grid;
        // the message must then lead from the file to the object and component.
        EXPECT_EQ(bad.engine->activeScene(), nullptr) << c.what;
        EXPECT_EQ(bad.grid, nullptr) << c.what;
        EXPECT_NE(err.find("bad.json: object 'Grid': component 'Grid': "), std::string::npos)
            << c.what << ": " << err;
        EXPECT_NE(err.find(c.expect), std::string::npos)
            << c.what << ": expected " << c.expect << "\n got: " << err;
    }
    // The largest field allowed loads (it is not built here: that is a quarter of a million cells).
    MineLayout edge;
    // 500 * 500 is exactly 250000, so together with the 500 x 501 case this fixes the limit as
    // inclusive.
    edge.width = 500;
    edge.height = 500;
    dir.Write("scenes/edge.json", minetest::MineSceneJson(edge));
    Engine::Options o;
    o.contentDir = dir.path();
    Engine engine(o);
    EXPECT_TRUE(engine.LoadSceneNow("edge"));
}

}  // namespace
