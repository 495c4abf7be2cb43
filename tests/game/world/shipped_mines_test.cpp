// Every shipped mine (01_mine1 ... 01_mine10): it loads and builds its field at the size of the curve, its
// blocks placed beforehand stand and price the ticket, its town is reached along the surface, its old
// shafts lead down without a dig, a tap routes the miner, and the level select offers it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics2d.hpp"
#include "game/pathfinding/pathfinding.hpp"
#include "game/state/prefs_manager.hpp"
#include "tests/game/frontend/start_scenario.hpp"
#include "tests/game/gameplay/mine_scenario.hpp"
#include "tests/game/world/mine_fixture.hpp"

using minetest::ChildrenByCell;
using scenario::MineScenario;
using scenario::StartScenario;

namespace {

struct ShippedMine {
    int number;
    int columns;
    int rows;  // the grid's rows: the block rows, the surface and the sky
    /// Old ladder shafts that open on the top block row.
    int shafts;
};

const ShippedMine kMines[] = {
    {1, 22, 18, 0}, {2, 22, 18, 0}, {3, 24, 20, 1}, {4, 26, 22, 0}, {5, 28, 24, 1},
    {6, 30, 26, 1}, {7, 32, 28, 1}, {8, 34, 30, 1}, {9, 36, 34, 1}, {10, 40, 42, 1},
};

std::string SceneOf(int n) {
    return "01_mine" + std::to_string(n);
}

class EveryMine : public MineScenario, public ::testing::WithParamInterface<ShippedMine> {
  protected:
    void SetUp() override {
        LoadOptions o;
        o.scene = SceneOf(GetParam().number);
        o.seed = 4242;
        Load(o);
        surface = grid->gridSizeY - 2;
    }
    /// The route the path search finds from the miner's cell to (x, y), first step first.
    std::vector<game::Node> RouteTo(int x, int y) {
        auto* search = scene().FindObjectOfType<game::Pathfinding>();
        EXPECT_NE(search, nullptr);
        grid->path.reset();
        grid->CreateGrid();
        search->FindPath(MinerPos().xy(), engine::Vector2(float(x), float(y)));
        return grid->path ? *grid->path : std::vector<game::Node>{};
    }
    int surface = 0;
};

TEST_P(EveryMine, BuildsItsFieldAtItsSizeWithItsNumber) {
    const ShippedMine& m = GetParam();
    EXPECT_EQ(scene().name(), SceneOf(m.number));
    EXPECT_EQ(grid->gridSizeX, m.columns);
    EXPECT_EQ(grid->gridSizeY, m.rows);
    EXPECT_EQ(gm->nrPoziomu, m.number);
    EXPECT_GT(gm->czasPlanszaSek, 0.0f);
    EXPECT_EQ(Round(MinerPos().y), surface) << "the miner starts on the surface row";
    auto blocks = ChildrenByCell(scene(), "Diggable");
    auto fog = ChildrenByCell(scene(), "FOW");
    auto ladders = ChildrenByCell(scene(), "Ladder");
    for (int x = 0; x < grid->gridSizeX; ++x) {
        EXPECT_TRUE(grid->NodeAt(x, surface).walkable) << "surface " << x;
        EXPECT_EQ(grid->NodeAt(x, surface).movementPenalty, 0) << "surface " << x;
        EXPECT_FALSE(grid->NodeAt(x, surface + 1).walkable) << "sky " << x;
        EXPECT_EQ(blocks.at(x, -1).size(), 1u) << "the floor under column " << x;
        for (int y = 0; y < surface; ++y) {
            // One thing fills each cell: a block, or an old ladder of a shaft or a cave.
            size_t filled = blocks.at(x, y).size() + ladders.at(x, y).size();
            EXPECT_EQ(filled, 1u) << x << "," << y;
            EXPECT_EQ(fog.at(x, y).size(), y < surface - 1 ? 1u : 0u) << x << "," << y;
            EXPECT_TRUE(grid->NodeAt(x, y).walkable) << x << "," << y;
            if (!ladders.at(x, y).empty()) {
                EXPECT_EQ(grid->NodeAt(x, y).movementPenalty, 0)
                    << "an old ladder's cell is open " << x << "," << y;
            }
        }
    }
}

// The grid finds what closes a cell once for the whole field; what it builds must be exactly what a
// circle query in every cell gives, with markers placed in play too (one on a cell's edge).
TEST_P(EveryMine, EachCellIsClosedExactlyWhereItsCircleMeetsABorderOrMarker) {
    scene().Instantiate("Prefabs/Marker", engine::Vector3(3, float(surface - 1), 0));
    scene().Instantiate("Prefabs/Marker", engine::Vector3(5.85f, float(surface - 2), 0));
    grid->CreateGrid();
    const float walkRadius = grid->nodeRadius - 0.2f;  // the margin the grid keeps inside a cell
    int closed = 0;
    for (int x = 0; x < grid->gridSizeX; ++x)
        for (int y = 0; y < grid->gridSizeY; ++y) {
            const engine::Vector2 centre = grid->NodeAt(x, y).worldPosition.xy();
            const bool open =
                engine::Physics2D::OverlapCircleAll(centre, walkRadius, grid->unwalkableMask).empty();
            EXPECT_EQ(grid->NodeAt(x, y).walkable, open) << x << "," << y;
            closed += open ? 0 : 1;
        }
    EXPECT_GE(closed, grid->gridSizeX + 2) << "the sky row and both markers' cells";
}

TEST_P(EveryMine, ItsPlacedBlocksStandAndPriceTheTicket) {
    int gold = 0, placed = 0;
    for (auto& [cell, objs] : ChildrenByCell(scene(), "Diggable"))
        if (cell.second >= 0)
            for (engine::GameObject* b : objs) {
                ASSERT_NE(b->GetComponent<game::Block>(), nullptr) << b->name;
                gold += b->GetComponent<game::Block>()->goldValue;
                if (b->name.rfind("Placed", 0) == 0) {
                    ++placed;
                    // The name says where it was placed: PlacedKindN_x_y.
                    std::string want = "_" + std::to_string(cell.first) + "_" + std::to_string(cell.second);
                    EXPECT_EQ(b->name.substr(b->name.size() - want.size()), want) << b->name;
                }
            }
    EXPECT_GT(placed, 0);
    EXPECT_EQ(grid->zlotoNaPlanszy, gold);
    EXPECT_EQ(run().TicketPrice(), gold / 3 * game::Manager::GoldPrice);
    EXPECT_GT(run().TicketPrice(), 0);
}

TEST_P(EveryMine, TheTownIsReachedAlongTheSurface) {
    for (const char* building : {"Bank", "Shop", "Carriage"}) {
        engine::GameObject* b = scene().Find(building);
        ASSERT_NE(b, nullptr) << building;
        int x = Round(b->transform().position().x);
        EXPECT_GT(b->transform().position().y, float(surface)) << building << " stands over the surface row";
        EXPECT_LT(b->transform().position().y, float(surface + 2)) << building;
        std::vector<game::Node> route = RouteTo(x, surface);
        ASSERT_FALSE(route.empty()) << building;
        EXPECT_EQ(route.back().gridX, x) << building;
        for (const game::Node& n : route) {
            EXPECT_EQ(n.gridY, surface) << building << ": the walk stays on the surface";
            EXPECT_EQ(n.movementPenalty, 0) << building;
        }
    }
}

TEST_P(EveryMine, ItsOldShaftsLeadDownWithoutADig) {
    auto ladders = ChildrenByCell(scene(), "Ladder");
    int shafts = 0;
    for (int x = 0; x < grid->gridSizeX; ++x) {
        if (ladders.at(x, surface - 1).empty())
            continue;
        ++shafts;
        int bottom = surface - 1;
        while (bottom > 0 && !ladders.at(x, bottom - 1).empty())
            --bottom;
        EXPECT_LT(bottom, surface - 3) << "shaft " << x << " goes below the fog line";
        std::vector<game::Node> route = RouteTo(x, bottom);
        ASSERT_FALSE(route.empty()) << "shaft " << x;
        EXPECT_EQ(route.back().gridX, x);
        EXPECT_EQ(route.back().gridY, bottom);
        for (const game::Node& n : route)
            EXPECT_EQ(n.movementPenalty, 0) << "shaft " << x << " at " << n.gridX << "," << n.gridY;
    }
    EXPECT_EQ(shafts, GetParam().shafts);
}

TEST_P(EveryMine, ATapBesideTheMinerRoutesHimToTheCell) {
    int x = Round(MinerPos().x) + 1, y = surface - 1;
    ASSERT_NE(BlockAt(x, y), nullptr) << "the first dig is a block beside and below the start";
    TapCell(x, y);
    ASSERT_TRUE(grid->path.has_value());
    ASSERT_FALSE(grid->path->empty());
    EXPECT_EQ(grid->path->back().gridX, x);
    EXPECT_EQ(grid->path->back().gridY, y);
    engine::GameObject* block = BlockAt(x, y);
    for (int i = 0; i < 2000 && BlockAt(x, y) == block; ++i)
        Frames(1);
    EXPECT_NE(BlockAt(x, y), block) << "the miner walked there and dug it";
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryMine, ::testing::ValuesIn(kMines),
                         [](const ::testing::TestParamInfo<ShippedMine>& i) {
                             return "Mine" + std::to_string(i.param.number);
                         });

// The curve: the fields grow from mine to mine, the teaching mines are small, the last is the largest.
TEST(ShippedMines, FieldsGrowToTheLargestAtTheEnd) {
    for (size_t i = 1; i < std::size(kMines); ++i) {
        EXPECT_GE(kMines[i].columns * kMines[i].rows, kMines[i - 1].columns * kMines[i - 1].rows) << i + 1;
        EXPECT_GE(kMines[i].rows, kMines[i - 1].rows) << i + 1;
    }
    const ShippedMine& last = kMines[std::size(kMines) - 1];
    EXPECT_GE(last.columns, 40);
    EXPECT_GE(last.rows - 2, 40) << "at least 40 block rows";
}

class LevelSelectOffersEveryMine : public StartScenario {};

TEST_F(LevelSelectOffersEveryMine, EachOpenMineStartsFromItsButton) {
    for (const ShippedMine& m : kMines) {
        Load([&] {
            for (int n = 2; n <= m.number; ++n)
                game::PrefsManager::UnlockLevel(n);
        });
        ASSERT_TRUE(Press("StartButton"));
        std::string button = "Mine" + std::to_string(m.number) + "Button";
        ASSERT_TRUE(Shown(button)) << button;
        ASSERT_TRUE(Press(button)) << button;
        Frames(1);
        EXPECT_EQ(scene().name(), SceneOf(m.number));
    }
}

}  // namespace
