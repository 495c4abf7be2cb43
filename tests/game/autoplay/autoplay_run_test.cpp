// The built-in player plays the real game from the start scene: the first mines (up to three) are won on
// a fixed seed, each with its result line, and a wrong combination of options is refused. The run is
// measured in the game's own frames; nothing here depends on how fast the machine is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_game.hpp"
#include "tests/support/temp_content.hpp"

namespace {

/// The seed the CI run plays; the bot's choices and the mines' blocks follow from it.
constexpr const char* kSeed = "4";

int ShippedMines(int most) {
    int n = 0;
    while (n < most && std::filesystem::exists(std::string(TARROWBY_BUILD_CONTENT_DIR) + "/scenes/01_mine" +
                                               std::to_string(n + 1) + ".json"))
        ++n;
    return n;
}

std::vector<nlohmann::json> Lines(const std::string& out) {
    return testsupport::JsonLines(out);
}

}  // namespace

TEST(Autoplay, WinsTheFirstMinesOnAFixedSeed) {
    testsupport::TempDir dir;
    const int mines = ShippedMines(3);
    ASSERT_GE(mines, 1);
    testsupport::GameRun r = testsupport::RunGame(
        dir, std::string("--autoplay --headless --no-render --seed ") + kSeed + " --autoplay-until 3");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    std::vector<nlohmann::json> lines = Lines(r.out);
    ASSERT_EQ(static_cast<int>(lines.size()), mines) << r.out;
    for (int i = 0; i < mines; ++i) {
        const nlohmann::json& l = lines[static_cast<size_t>(i)];
        std::vector<std::string> keys;
        for (auto it = l.begin(); it != l.end(); ++it)
            keys.push_back(it.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"gold", "mine", "seconds", "stars", "timeLeft", "won"}));
        EXPECT_EQ(l["mine"], i + 1);
        EXPECT_EQ(l["won"], true) << l.dump();
        EXPECT_GT(l["timeLeft"].get<double>(), 0.0) << l.dump();
        EXPECT_GT(l["gold"].get<int>(), 0) << l.dump();
        EXPECT_GE(l["stars"].get<int>(), 0);
        EXPECT_LE(l["stars"].get<int>(), 3);
    }
}

TEST(Autoplay, ALostMineEndsTheRunWithExitCodeOne) {
    testsupport::TempDir dir;
    // A mine with far too little time: the clock runs out before the ticket can be paid.
    const std::string content = dir.path() + "/content";
    std::filesystem::copy(TARROWBY_BUILD_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    std::string scene = content + "/scenes/01_mine1.json";
    nlohmann::ordered_json doc;
    {
        std::ifstream in(scene);
        in >> doc;
    }
    for (auto& o : doc["objects"])
        if (o["name"] == "GameplayManager")
            for (auto& c : o["components"])
                if (c["type"] == "GameplayManager")
                    c["czasPlanszaSek"] = 5;
    std::ofstream(scene) << doc.dump(1);
    testsupport::GameRun r =
        testsupport::RunGame(dir, "--autoplay --headless --no-render --seed 1 --content " + content);
    EXPECT_EQ(r.code, 1) << r.out << r.err;
    std::vector<nlohmann::json> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_EQ(lines[0]["mine"], 1);
    EXPECT_EQ(lines[0]["won"], false);
    EXPECT_EQ(lines[0]["stars"], 0);
}
