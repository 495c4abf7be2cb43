// The grid keeps its nodes between taps and builds again only the cells where something changed: after
// every step of a dig played through the real game (taps, the miner walking and digging, ladders going
// in, fog lifting) and of changes made by hand (blocks put and cleared, markers set and taken away), its
// nodes are those a full build from the physics world gives. On every shipped mine and a large
// generated field.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "game/pathfinding/pathfinding.hpp"
#include "game/world/grid.hpp"
#include "tests/game/gameplay/mine_scenario.hpp"
#include "tests/game/world/mine_fixture.hpp"

namespace {

/// Fails naming the first cell where the grid's nodes differ from a full build.
void ExpectSameAsFullBuild(game::Grid& grid, const std::string& step) {
    grid.CreateGrid();
    const std::vector<game::Node> fresh = grid.FreshNodes();
    const std::vector<game::Node>& kept = grid.nodes();
    ASSERT_EQ(kept.size(), fresh.size()) << step;
    for (size_t i = 0; i < fresh.size(); ++i) {
        const game::Node &a = kept[i], &b = fresh[i];
        ASSERT_TRUE(a.walkable == b.walkable && a.movementPenalty == b.movementPenalty &&
                    a.worldPosition == b.worldPosition && a.gridX == b.gridX && a.gridY == b.gridY)
            << step << ": cell (" << b.gridX << ", " << b.gridY << ") is walkable " << a.walkable
            << " with penalty " << a.movementPenalty << ", a full build says " << b.walkable << " and "
            << b.movementPenalty;
    }
    // What the search reads of the cells stays in step with the nodes.
    for (size_t i = 0; i < kept.size(); ++i)
        ASSERT_TRUE(grid.walkableCells()[i] == (kept[i].walkable ? 1 : 0) &&
                    grid.movementPenalties()[i] == kept[i].movementPenalty)
            << step << ": the search's copy of cell (" << kept[i].gridX << ", " << kept[i].gridY
            << ") differs from its node";
}

class IncrementalGrid : public scenario::MineScenario, public ::testing::WithParamInterface<int> {};

TEST_P(IncrementalGrid, EqualsAFullBuildAfterEveryStepOfADig) {
    LoadOptions o;
    o.scene = "01_mine" + std::to_string(GetParam());
    o.seed = 99;
    Load(o);
    const int surface = grid->gridSizeY - 2;
    const int right = grid->gridSizeX - 1;
    SetLadders(50);
    ExpectSameAsFullBuild(*grid, "after the build");

    // Hand-made changes: a block cleared, one put back in another kind, a marker set and taken away.
    Clear(2, surface - 1);
    Frames(1);
    ExpectSameAsFullBuild(*grid, "a block cleared");
    engine::GameObject* stone = Put("Stone2", 2, surface - 1);
    Frames(1);
    ExpectSameAsFullBuild(*grid, "a stone put");
    stone->transform().SetPosition(engine::Vector3(5.0f, float(surface - 2), 0));
    Frames(1);
    ExpectSameAsFullBuild(*grid, "a stone moved");
    engine::GameObject* marker = scene().Instantiate("Prefabs/Marker", engine::Vector3(4, float(surface), 0));
    Frames(1);
    ExpectSameAsFullBuild(*grid, "a marker set");
    scene().Destroy(marker);
    Frames(1);
    ExpectSameAsFullBuild(*grid, "a marker taken away");
    PutLadder(right - 1, surface - 1);
    Frames(1);
    ExpectSameAsFullBuild(*grid, "a ladder put");

    // Played through: taps down and across, the miner digging his way, each followed for a while.
    const int targets[][2] = {{1, surface - 4}, {right / 2, surface - 6}, {right - 2, surface - 3}, {2, 2}};
    for (const auto& t : targets) {
        TapWorld(float(t[0]), float(t[1]));
        for (int i = 0; i < 40; ++i) {
            Frames(15);
            ExpectSameAsFullBuild(*grid, "walking to (" + std::to_string(t[0]) + ", " + std::to_string(t[1]) +
                                             "), frame " + std::to_string(i * 15));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, IncrementalGrid, ::testing::Range(1, 11),
                         [](const auto& suite) { return "Mine" + std::to_string(suite.param); });

/// A square mine of `side` cells a side on the shipped content, loaded and built (seed 3).
struct GeneratedField {
    testsupport::TempDir dir;
    std::optional<minetest::LoadedMine> mine;
    explicit GeneratedField(int side) {
        minetest::CopyRealContent(dir);
        dir.Write("scenes/large.json", minetest::MineSceneJson({.width = side, .height = side}));
        mine.emplace(dir.path(), "large", 3);
    }
};

TEST(IncrementalGridLarge, EqualsAFullBuildAfterEveryChangeOnAGeneratedField) {
    GeneratedField field(160);
    ASSERT_NE(field.mine->grid, nullptr);
    minetest::LoadedMine& mine = *field.mine;
    game::Grid& grid = *mine.grid;
    ExpectSameAsFullBuild(grid, "after the build");
    engine::Scene& scene = mine.scene();
    std::vector<engine::GameObject*> blocks = scene.Find("Diggable")->transform().children();
    std::vector<engine::GameObject*> fog = scene.Find("FOW")->transform().children();
    ASSERT_GT(blocks.size(), 500u);
    // A stride through the field: blocks and fog dug out, ladders and markers set in the holes.
    for (size_t i = 0, step = 0; i < blocks.size() && step < 40; i += blocks.size() / 37, ++step) {
        engine::Vector3 p = blocks[i]->transform().position();
        scene.Destroy(blocks[i]);
        if (i < fog.size())
            scene.Destroy(fog[i]);
        mine.engine->Frame(0.02f);
        ExpectSameAsFullBuild(grid, "dug (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
        scene.Instantiate(step % 2 ? "Prefabs/Ladder" : "Prefabs/Marker", p);
        mine.engine->Frame(0.02f);
        ExpectSameAsFullBuild(grid, "filled (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
    }
}

// A tap's search leaves its costs on the nodes it reached (they are written when somebody looks); the
// next CreateGrid gives nodes as new ones, whether the search reached a few cells or most of the field,
// and whether anybody looked at them in between or not.
TEST(IncrementalGridLarge, CreateGridClearsWhatASearchWrote) {
    GeneratedField field(60);
    ASSERT_NE(field.mine->grid, nullptr);
    minetest::LoadedMine& mine = *field.mine;
    game::Grid& grid = *mine.grid;
    auto* search = grid.gameObject()->GetComponent<game::Pathfinding>();
    ASSERT_NE(search, nullptr);
    const float top = float(grid.gridSizeY - 2), right = float(grid.gridSizeX - 1);
    struct Case {
        const char* what;
        engine::Vector2 from, to;
    } cases[] = {{"one step", {1, top}, {2, top}}, {"corner to corner", {0, top}, {right, 0}}};
    for (const Case& c : cases)
        for (bool looked : {true, false}) {
            const std::string what = std::string(c.what) + (looked ? ", looked at" : ", not looked at");
            grid.CreateGrid();
            ASSERT_TRUE(search->FindPath(c.from, c.to)) << what;
            if (looked) {
                size_t written = 0;
                for (const game::Node& n : grid.nodes())
                    written += n.gCost != 0 || n.parent != nullptr;
                ASSERT_GT(written, 0u) << what;
            }
            grid.CreateGrid();
            for (const game::Node& n : grid.nodes())
                ASSERT_TRUE(n.gCost == 0 && n.hCost == 0 && n.parent == nullptr && n.HeapIndex() == 0)
                    << what << ": cell (" << n.gridX << ", " << n.gridY << ") keeps the search's values";
        }
}

}  // namespace
