// The bytes of a saved mine: a whole save reads back as it was written; anything else (cut short, of
// another format, with values no mine can have) is refused with a reason, never half read.
#include "game/state/mine_save.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using game::MineSave;

// The baseline that the other tests copy and then spoil in one place. Its values have to agree
// with each other, or a refusal could come from the sample itself instead of from the spoiled
// value: 13 marks for blockCount 13, 9 marks for fogCount 9, and positions inside the 24 by 20
// grid.
MineSave Sample() {
    MineSave s;
    s.mine = 3;
    s.scene = "01_mine3";
    s.gridSizeX = 24;
    s.gridSizeY = 20;
    s.layout = 0x0123456789abcdefull;
    s.blockCount = 13;
    s.fogCount = 9;
    s.serial = 41;
    s.buildRandom = "5489 1 2 3";
    s.random = "5489 4 5 6";
    // playerGold 7 stays within backpackCapacity 10; the refusal cases push it to 11, one past
    // that limit.
    s.counters = {.playerGold = 7,
                  .ladders = 18,
                  .playerEnergy = 91,
                  .backpackCapacity = 10,
                  .bank = 240,
                  .bootsMultiplayer = 1,
                  .fogDestroyerSizeMultiplayer = 2,
                  .miningPickMultiplayer = 0,
                  .backpackCoinPriceMultiplayer = 1,
                  .bootsCoinPriceMultimpayer = 2,
                  .lampCoinPriceMultiplayer = 2,
                  .miningPickCoinPriceMultiplayer = 1,
                  .ticketPrice = 360};
    s.timeLeft = 187.3f;
    s.ticketPaid = true;
    s.countdownElapsed = 0.05;
    s.stepPhase = 0.01;
    s.shopClicked = true;
    s.miner = {3.25f, 12.0f, 0.0f};
    s.minerFacing = -1.0f;
    s.camera = {9.5f, 13.0f, -10.0f};
    s.travelDestination = {6.0f, 12.0f};
    // Blocks 0, 3, 4, 8 and 12 are gone. Block 11 has to stay false because the dig below is
    // working on it, and block 0 has to stay true because a refusal case digs it again.
    s.blocksGone = {true, false, false, true, true, false, false, false, true, false, false, false, true};
    s.fogGone = {false, true, true, false, false, false, false, false, true};
    s.ladders = {{3, 14}, {3, 13}};
    s.markers = {{4, 13}};
    s.footprints = {{4, 12, -90.0f}, {5, 12, -90.0f}};
    s.hasPath = true;
    s.path = {{4, 12, true, 1, {4, 12, 0}}, {5, 12, true, 3, {5, 12, 0}}};
    s.clouds = {{-3.5f, 22.0f}, {14.0f, 21.5f}};
    // A dig is only accepted for a block that was built (0 to 12 here) and still stands, with no
    // negative time left.
    s.dig = {.underWay = true,
             .block = 11,
             .digTime = 0.4f,
             .left = 0.35,
             .ladderAfter = true,
             .blockingLeftRight = true};
    s.minerDigging = true;
    return s;
}

TEST(MineSave, ReadsBackAsWritten) {
    const MineSave s = Sample();
    MineSave back;
    std::string error;
    ASSERT_TRUE(MineSave::Decode(s.Encode(), back, error)) << error;
    EXPECT_EQ(back, s);

    // A mine at the grid's size limit: 250,000 cells of marks, one bit each.
    MineSave big = Sample();
    big.gridSizeX = 500;
    big.gridSizeY = 500;
    big.blockCount = 250'500;
    big.fogCount = 249'000;
    // Both mark lists are resized to their counts, since Decode refuses a list whose length
    // differs. Clearing every block mark also keeps the sample's dig of block 11 valid.
    big.blocksGone.assign(big.blockCount, false);
    big.fogGone.assign(big.fogCount, true);
    // Only the very last mark is set, so a reader that drops the partly filled final byte fails
    // the comparison: 250,500 marks fill 31,312 bytes and half of another.
    big.blocksGone[250'499] = true;
    const std::string bytes = big.Encode();
    // At one bit each the marks need about 31,313 + 31,125 = 62,438 bytes, which leaves some room
    // for the other fields; one byte per mark would take 499,500.
    EXPECT_LT(bytes.size(), 70'000u);
    // The target still holds the first save, so Decode has to replace old contents and not add to
    // them.
    ASSERT_TRUE(MineSave::Decode(bytes, back, error)) << error;
    EXPECT_EQ(back, big);
}

TEST(MineSave, EveryCutShortSaveIsRefused) {
    const std::string bytes = Sample().Encode();
    // Starts at 0, the empty input, and stops one byte short of the whole save.
    for (size_t n = 0; n < bytes.size(); ++n) {
        MineSave out = Sample();
        // A number that differs from the encoded 3, so that a mine number written before the
        // refusal would show.
        out.mine = 99;
        std::string error;
        ASSERT_FALSE(MineSave::Decode(std::string_view(bytes).substr(0, n), out, error)) << n;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(out.mine, 99) << "a refused save leaves the target as it was";
    }
    std::string error;
    MineSave out;
    EXPECT_FALSE(MineSave::Decode(bytes + "x", out, error));
    EXPECT_NE(error.find("after the end"), std::string::npos) << error;
}

TEST(MineSave, ValuesNoMineCanHaveAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One way to spoil a good save: the change is applied to a fresh sample, and the reason is a
    // piece of text the error has to contain.
    struct Case {
        const char* what;
        std::function<void(MineSave&)> change;
        const char* reason;
    };
    // Several cases sit right at a limit: column 24 on a grid of columns 0 to 23, block 13 among
    // blocks 0 to 12, gold 11 in a backpack of 10.
    const Case cases[] = {
        {"gold beyond the backpack", [](MineSave& s) { s.counters.playerGold = 11; }, "gold"},
        {"negative ladders", [](MineSave& s) { s.counters.ladders = -1; }, "ladders"},
        {"negative coins", [](MineSave& s) { s.counters.bank = -5; }, "coins"},
        {"lamp level 0", [](MineSave& s) { s.counters.fogDestroyerSizeMultiplayer = 0; }, "lamp"},
        {"time left not a number", [nan](MineSave& s) { s.timeLeft = nan; }, "time left"},
        {"time left far below 0", [](MineSave& s) { s.timeLeft = -50.0f; }, "time left"},
        {"infinite miner", [](MineSave& s) { s.miner.x = std::numeric_limits<float>::infinity(); }, "miner"},
        {"miner off the field",
         [](MineSave& s) {
             s.miner = {30.0f, 5.0f, 0.0f};
         },
         "miner"},
        {"miner facing", [](MineSave& s) { s.minerFacing = 0.5f; }, "facing"},
        {"countdown phase", [](MineSave& s) { s.countdownElapsed = -0.5; }, "countdown"},
        {"route off the grid", [](MineSave& s) { s.path[1].x = 24; }, "route"},
        {"no mine number", [](MineSave& s) { s.mine = 0; }, "mine number"},
        {"grid over the cell limit", [](MineSave& s) { s.gridSizeX = s.gridSizeY = 600; }, "grid"},
        {"marks that do not fit the count", [](MineSave& s) { s.blocksGone.pop_back(); }, "blocks"},
        {"fog marks that do not fit the count", [](MineSave& s) { s.fogGone.push_back(true); }, "fog"},
        {"dig of a block the mine was not built with", [](MineSave& s) { s.dig.block = 13; }, "dig block"},
        {"dig of a block dug already", [](MineSave& s) { s.dig.block = 0; }, "dig block"},
        {"dig with time left below 0", [](MineSave& s) { s.dig.left = -0.1; }, "dig time left"},
        {"dig time not a number", [nan](MineSave& s) { s.dig.digTime = nan; }, "dig time"},
    };
    for (const Case& c : cases) {
        MineSave s = Sample();
        c.change(s);
        MineSave out;
        std::string error;
        // Encode has to write the bad value as it stands; the checking belongs to Decode.
        EXPECT_FALSE(MineSave::Decode(s.Encode(), out, error)) << c.what;
        // Matching the reason shows that the save was refused for the spoiled value and not for
        // something else.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(MineSave, AnotherFormatOrNoSaveAtAllIsNamedAsSuch) {
    std::string bytes = Sample().Encode();
    std::string older = bytes;
    older[4] = 0;  // the format number follows the four header bytes
    MineSave out;
    std::string error;
    EXPECT_FALSE(MineSave::Decode(older, out, error));
    EXPECT_NE(error.find("format 0"), std::string::npos) << error;
    // The space after \x89 ends the hex escape; a hex digit there would be read as part of it.
    EXPECT_FALSE(MineSave::Decode("PNG\x89 and so on", out, error));
    EXPECT_NE(error.find("not a saved mine"), std::string::npos) << error;
    // One character is replaced in place, so the name keeps its length and the fields after it
    // stay where they were.
    bytes[4 + 4 + 4 + 4] = 'X';  // inside the scene name: still a save, of a scene that does not exist
    EXPECT_TRUE(MineSave::Decode(bytes, out, error)) << error;
}

}  // namespace
