// Walking a route: arrival on a cell centre, taps during a dig or on the miner's own cell, and the
// footprint trail with its rotations and removal.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/gameplay/foots.hpp"
#include "tests/game/gameplay/mine_scenario.hpp"

using scenario::MineScenario;

namespace {

// The miner's starting cell in most of these tests; each test clears or fills the neighbouring
// cells that its route depends on.
constexpr int kMx = 5, kMy = 10;

// A footprint's cell and rotation copied out by value, so a result can still be read after a later
// tap has removed the footprint itself.
struct Print {
    int x, y;
    float rotation;
};

std::vector<Print> Prints(engine::Scene& scene) {
    std::vector<Print> out;
    for (game::Foots* f : scene.FindObjectsOfType<game::Foots>()) {
        engine::Vector3 p = f->transform().position();
        out.push_back(
            {engine::Mathf::RoundToInt(p.x), engine::Mathf::RoundToInt(p.y), f->transform().rotation()});
    }
    // Sorting by x, then y gives fixed indices whatever order the scene returns the objects in. It
    // is not walking order: a route (6, 10), (7, 10), (7, 9) comes back as (6, 10), (7, 9), (7,
    // 10).
    std::sort(out.begin(), out.end(),
              [](const Print& a, const Print& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return out;
}

TEST_F(MineScenario, ArrivalSnapsOnTheTwentyFifthStep) {
    Load();
    PlaceMiner(kMx, kMy);
    Clear(kMx + 1, kMy);
    Frames(1);
    TapCell(kMx + 1, kMy);
    ASSERT_EQ(grid->path->size(), 1u);
    // A step covers 0.04 of a cell, so 24 steps reach 5.96 and the waypoint is still in the route;
    // the 25th reaches 6 and uses it up.
    Frames(24);
    EXPECT_LT(MinerPos().x, float(kMx + 1));
    EXPECT_NEAR(MinerPos().x, kMx + 24 * 0.04f, 1e-4f);
    EXPECT_EQ(grid->path->size(), 1u);
    Frames(1);
    EXPECT_EQ(MinerPos(), engine::Vector3(kMx + 1, kMy, 0)) << "exactly on the centre";
    EXPECT_TRUE(grid->path->empty());
}

TEST_F(MineScenario, TapDuringADigIsWalkedAfterTheDig) {
    Load();
    PlaceMiner(kMx, kMy);
    Put("Dirt1", kMx + 1, kMy);
    Clear(kMx - 1, kMy);
    Frames(1);
    TapCell(kMx + 1, kMy);
    Frames(10);
    ASSERT_TRUE(gm->isDigged());
    TapCell(kMx - 1, kMy);
    ASSERT_EQ(grid->path->size(), 1u);
    EXPECT_EQ(grid->path->front().gridX, kMx - 1) << "the route is replaced at once";
    // With the 10 frames above this makes 90, or 1.8 s at 0.02 s a frame, still short of the 2 s
    // that dirt takes. The next 20 frames carry it past the end.
    Frames(80);  // the dig goes on to its end
    EXPECT_NE(BlockAt(kMx + 1, kMy), nullptr);
    EXPECT_EQ(MinerPos(), engine::Vector3(kMx, kMy, 0));
    Frames(20);
    EXPECT_EQ(BlockAt(kMx + 1, kMy), nullptr);
    // The dirt's 1 energy is charged although the route no longer leads to its cell.
    EXPECT_EQ(run().PlayerEnergy(), 99);
    Frames(40);
    EXPECT_EQ(MinerPos(), engine::Vector3(kMx - 1, kMy, 0)) << "then the new route is walked";
}

TEST_F(MineScenario, TapOnTheMinersOwnCellStopsItAndKeepsTheTrail) {
    Load();
    PlaceMiner(kMx, kMy);
    for (int x = kMx + 1; x <= kMx + 3; ++x)
        Clear(x, kMy);
    Frames(1);
    TapCell(kMx + 3, kMy);
    ASSERT_EQ(Prints(scene()).size(), 3u);
    Frames(10);  // 0.4 of the way to the first cell
    TapCell(kMx, kMy);
    // The route is present but empty, unlike a refused dig, which leaves no route at all.
    ASSERT_TRUE(grid->path.has_value());
    EXPECT_TRUE(grid->path->empty());
    engine::Vector3 stopped = MinerPos();
    EXPECT_GT(stopped.x, float(kMx));
    Frames(50);
    EXPECT_EQ(MinerPos(), stopped) << "it stands between two cells";
    EXPECT_EQ(Prints(scene()).size(), 3u) << "the footprints stay";
}

TEST_F(MineScenario, FootprintsTurnWithEachStep) {
    Load();
    PlaceMiner(kMx, kMy);
    Clear(kMx + 1, kMy);
    Clear(kMx + 2, kMy);
    Clear(kMx + 2, kMy - 1);
    Clear(kMx - 1, kMy);
    Clear(kMx, kMy + 1);
    Clear(kMx, kMy + 2);
    Frames(1);
    // Steps up keep the template's own rotation; right is -90, left 90 and down 180.
    float templateRotation = 0.0f;

    TapCell(kMx + 2, kMy - 1);  // right, right, down
    auto p = Prints(scene());
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].x, kMx + 1);
    EXPECT_FLOAT_EQ(p[0].rotation, -90.0f);
    // By the sort order this is the last step, down to (7, 9), ahead of the corner at (7, 10).
    EXPECT_EQ(p[1].y, kMy - 1);
    EXPECT_FLOAT_EQ(p[1].rotation, 180.0f);
    EXPECT_EQ(p[2].y, kMy);
    EXPECT_FLOAT_EQ(p[2].rotation, -90.0f);

    // No frames run between the taps, so the miner has not moved and each route starts from (5,
    // 10) again.
    TapCell(kMx - 1, kMy);  // one step left; the first trail is gone
    p = Prints(scene());
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].x, kMx - 1);
    EXPECT_FLOAT_EQ(p[0].rotation, 90.0f);

    TapCell(kMx, kMy + 2);  // up, up
    p = Prints(scene());
    ASSERT_EQ(p.size(), 2u);
    for (const Print& q : p) {
        EXPECT_EQ(q.x, kMx);
        EXPECT_FLOAT_EQ(q.rotation, templateRotation);
    }
}

TEST_F(MineScenario, FootprintsGoWhereTheMinerStepsAndNotOnTheTopRow) {
    Load();
    PlaceMiner(kMx, 14);
    Clear(kMx, 15);
    Frames(1);
    TapCell(kMx + 1, 16);  // up through (5, 15) onto the surface row, then right along it
    ASSERT_TRUE(grid->path.has_value());
    // The shortest way is (5, 15), (5, 16), (6, 16), and only the first of these lies below the
    // surface row.
    ASSERT_GE(grid->path->size(), 3u);
    EXPECT_EQ(grid->path->back().gridY, 16);
    auto p = Prints(scene());
    ASSERT_EQ(p.size(), 1u) << "surface cells get none";
    EXPECT_EQ(p[0].y, 15);

    // Walking over a footprint removes it; one passed at 0.6 stays, one passed at 0.5 goes.
    PlaceMiner(kMx, kMy);
    for (int x = kMx + 1; x <= kMx + 3; ++x)
        Clear(x, kMy);
    Frames(1);
    TapCell(kMx + 3, kMy);
    // Three, not four: the new route has also cleared the footprint left at (5, 15).
    ASSERT_EQ(Prints(scene()).size(), 3u);
    engine::GameObject* parent = scene().Find("Footprints");
    // Both extra footprints stand above (7, 10), which the miner crosses, so their y offsets are
    // their closest distances to him. The Ref can be tested after its object is destroyed.
    engine::Ref<engine::GameObject> far(
        scene().Instantiate(gm->footsteps, engine::Vector3(kMx + 2, kMy + 0.6f, 0), 0.0f, parent));
    engine::Ref<engine::GameObject> near(
        scene().Instantiate(gm->footsteps, engine::Vector3(kMx + 2, kMy + 0.5f, 0), 0.0f, parent));
    // Three cells take 75 frames, which leaves 15 to spare.
    Frames(90);
    ASSERT_EQ(MinerPos(), engine::Vector3(kMx + 3, kMy, 0));
    EXPECT_TRUE(far);
    EXPECT_FALSE(near);
    EXPECT_EQ(Prints(scene()).size(), 1u) << "only the footprint passed at 0.6 is left";
}

}  // namespace
