// The four probes of a block, on the real block templates: what lies directly above or below.
#include "game/world/block.hpp"

#include <gtest/gtest.h>

#include "engine/physics/box_collider2d.hpp"
#include "tests/game/world/mine_fixture.hpp"

using namespace engine;
using game::Block;

namespace {

// The initialisers below fill these flags by position, so their order must match the order in Ask.
// Going by the expected rows, emptyUnder is true when a block does lie below.
struct Probes {
    bool emptyUnder, above, ladderAbove, ladderTwoAhead;
    bool operator==(const Probes&) const = default;
};

// gtest prints a failed comparison through this operator, with the flags as 0 or 1; it has to stay
// in the namespace of Probes to be found.
std::ostream& operator<<(std::ostream& os, const Probes& p) {
    return os << "{under " << p.emptyUnder << ", above " << p.above << ", ladder " << p.ladderAbove
              << ", two " << p.ladderTwoAhead << "}";
}

// dir is declared before engine, so the engine is destroyed first, while its content directory
// still exists.
struct BlockProbes : ::testing::Test {
    testsupport::TempDir dir;
    std::unique_ptr<Engine> engine;

    // Content goes to disk before the engine is pointed at it. The test ladder is a one-cell
    // trigger on the Ladder layer, which lets a case tell a ladder from a solid block.
    void SetUp() override {
        minetest::CopyRealContent(dir);
        dir.Write("prefabs/TestLadder.json", R"({"name": "TestLadder", "layer": "Ladder", "components": [
            {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true}]})");
        dir.Write("scenes/empty.json", R"({"objects": []})");
        Engine::Options o;
        o.contentDir = dir.path();
        o.seed = 1;
        engine = std::make_unique<Engine>(o);
        ASSERT_TRUE(engine->LoadSceneNow("empty"));
    }
    GameObject* Put(const char* prefab, Vector3 at, float rotation = 0.0f) {
        return engine->activeScene()->Instantiate(std::string("Prefabs/") + prefab, at, rotation);
    }
    // The block must carry a Block component, as the result of the lookup is used unchecked.
    static Probes Ask(GameObject* block) {
        Block* b = block->GetComponent<Block>();
        return {b->CheckEmptyUnder(), b->CheckAbove(), b->CheckLadderAbove(), b->CheckLadderTwoAhead()};
    }
};

TEST_F(BlockProbes, SeeOnlyTheNeighbouringCells) {
    struct Neighbour {
        const char* prefab;
        Vector3 at;
    };
    // The two ladder rows pin down the fourth flag: it is true with a ladder at y = 1 and false
    // when the one ladder stands at y = 2.
    struct Case {
        const char* what;
        std::vector<Neighbour> around;
        Probes want;
    } cases[] = {
        {"alone: its own collider never counts", {}, {false, false, false, false}},
        {"dirt below", {{"Dirt1", {0, -1, 0}}}, {true, false, false, false}},
        {"stone above", {{"Stone2", {0, 1, 0}}}, {false, true, false, false}},
        {"ladder above: not solid", {{"TestLadder", {0, 1, 0}}}, {false, false, true, true}},
        {"ladder two up, nothing between", {{"TestLadder", {0, 2, 0}}}, {false, false, false, false}},
        {"fog above and below: ignored",
         {{"FowBlock", {0, 1, 0}}, {"FowBlock", {0, -1, 0}}},
         {false, false, false, false}},
        {"blocks beside only", {{"Gold1", {-1, 0, 0}}, {"Gold2", {1, 0, 0}}}, {false, false, false, false}},
        {"buried", {{"Dirt2", {0, -1, 0}}, {"Gold3", {0, 1, 0}}}, {true, true, false, false}},
    };
    // Blocks of earlier cases stay in the scene. Neighbours stand at most one cell aside, so
    // columns 10 apart keep the cases from touching one another.
    float column = 0;
    for (const Case& c : cases) {
        column += 10;                                              // each case in a column of its own
        GameObject* block = Put("Dirt1", {column, 0, 0}, -90.0f);  // quarter turns change nothing
        for (const Neighbour& n : c.around)
            Put(n.prefab, {column + n.at.x, n.at.y, 0});
        EXPECT_EQ(Ask(block), c.want) << c.what;
    }
}

TEST_F(BlockProbes, StartBeyondTheBlocksOwnHeight) {
    // A block twice as tall: the probes start 0.1 past its own edges (y = +-1.1), so they neither hit
    // the block itself nor reach a block standing a unit cell away from its centre.
    GameObject* tall = Put("Stone1", {0, 0, 0});
    // The collider now ends at y = +-1. The first Ask has to come before any neighbour is put,
    // since it shows that the block does not see itself.
    tall->GetComponent<BoxCollider2D>()->SetSize({1, 2});
    EXPECT_EQ(Ask(tall), (Probes{false, false, false, false}));
    Put("Dirt1", {0, 1.6f, 0});  // spans 1.1 .. 2.1
    EXPECT_TRUE(tall->GetComponent<Block>()->CheckAbove());
    // Mirror of the block above: it spans -2.1 .. -1.1, so its upper edge lies right where the
    // lower probe starts.
    Put("Dirt1", {0, -1.6f, 0});
    EXPECT_TRUE(tall->GetComponent<Block>()->CheckEmptyUnder());
}

TEST_F(BlockProbes, SeeTheWorldAsItStandsNow) {
    GameObject* block = Put("Gold1", {0, 0, 0});
    GameObject* below = Put("Dirt3", {0, -1, 0});
    EXPECT_TRUE(block->GetComponent<Block>()->CheckEmptyUnder());
    // No frame runs between this move and the next probe, so the physics query has to follow the
    // transform by itself. The row stays -1; the column alone takes the block out of reach.
    below->transform().SetPosition({5, -1, 0});
    EXPECT_FALSE(block->GetComponent<Block>()->CheckEmptyUnder()) << "a moved neighbour is gone at once";
    Put("TestLadder", {0, 1, 0});
    EXPECT_TRUE(block->GetComponent<Block>()->CheckLadderAbove()) << "a new ladder counts at once";
}

}  // namespace
