// A mine in progress survives the process being killed: the real executable plays a scripted mine, is
// killed (SIGKILL) at a point of the table, started again, and continued from the title screen. The
// continued mine must be the one saved, and playing on from it must end exactly as the run that was
// never killed. Saves that cannot be used are set aside with a warning, and the game starts normally.
#include "game/gameplay/mine_keeper.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/storage/store.hpp"
#include "game/state/mine_save.hpp"
#include "tests/support/run_game.hpp"
#include "tests/support/temp_content.hpp"

namespace {

using nlohmann::json;
using testsupport::TempDir;

const char* const kTutorial = R"(frames 3
press HelpPage1Next
press HelpPage2Next
press HelpPage3Next
press HelpPage4Next
press HelpPage5Close
press MineCard
wait 1
)";
const std::string kTutorialAndFirstDigs = std::string(kTutorial) + R"(tap-cell 3 15
wait 4
tap-cell 3 12
)";
const char* const kToTheSale = R"(wait 8
tap-cell 6 12
wait 8
press Bank
wait 8
press BankWindowBackButton
wait 1
)";
const char* const kThePurchase = R"(press Shop
wait 3
press ShopItemLadder
wait 0.5
press ShopLadderBuyCoins
wait 1
press ShopBackButton
wait 0.5
press ShopExitButton
wait 1
)";
/// Gold enough for the ticket (10 of it, 120 coins) dug near the surface, sold, and the ticket paid at the
/// carriage, whose window is then closed.
const char* const kEarnTheTicket = R"(tap-cell 5 15
wait 6
tap-cell 8 15
wait 14
tap-cell 6 14
wait 8
tap-cell 7 13
wait 8
tap-cell 7 15
wait 8
press Bank
wait 12
press BankWindowBackButton
wait 1
press Carriage
wait 14
press WozNextBack
wait 1
)";
const char* const kPause = "press PauseButton\ndump\n";
/// The frames the pause window stays open, in the continued run counted from the mine's load.
const char* const kPauseFrames = "frames 5\n";
/// Out of the pause window, play on: a look half a second in (a dig under way when the game was killed
/// is out by then, one begun again would not be), and where the taps after it end.
const char* const kPlayOn = R"(press ContinueButton
wait 0.5
dump
wait 1.5
tap-cell 9 12
wait 10
press Carriage
wait 6
dump
)";

/// The game's args for a run of mine 1 in `data`.
std::string Args(const std::string& data, const std::string& script, const char* scene = "--scene 01_mine1") {
    return std::string("--headless --no-render ") + scene + " --seed 7 --data-dir " + data + " --script " +
           script;
}

/// Runs the game with `args` and kills it (SIGKILL) as soon as it has printed `lines` lines; returns
/// what it printed by then. Nothing here waits on the clock: the kill follows the game's own output.
std::string RunAndKillAfterLines(const std::string& args, size_t lines) {
    int out[2];
    if (::pipe(out) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        const std::string cmd = "exec " TARROWBY_BINARY_DIR "/tarrowby " + args + " 2>/dev/null";
        ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buf[4096];
    while (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) < lines) {
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(out[0]);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the game ended before the kill: " << text.substr(0, 300);
    return text;
}

/// The objects that make up the mine as the player sees it, by name, position and turn: blocks, fog,
/// ladders, markers, footprints and the miner.
std::multiset<std::string> MineObjects(const json& dump) {
    static const char* const kinds[] = {"Dirt",     "Gold",   "Stone",     "Placed",
                                        "FowBlock", "Marker", "Footprint", "Miner"};
    std::multiset<std::string> out;
    for (const json& o : dump["objects"]) {
        const std::string name = o["name"];
        if (std::none_of(std::begin(kinds), std::end(kinds),
                         [&](const char* k) { return name.rfind(k, 0) == 0; }))
            continue;
        out.insert(name + " " + o["position"].dump() + " " + o["rotation"].dump() + " " + o["scale"].dump() +
                   (o["active"].get<bool>() ? "" : " inactive"));
    }
    return out;
}

const json* Component(const json& dump, const std::string& object, const std::string& type) {
    for (const json& o : dump["objects"])
        if (o["name"] == object && o["components"].contains(type))
            return &o["components"][type];
    return nullptr;
}

/// The whole dump as the two runs can share it: their clocks and frame counts differ (one began on the
/// title screen), and so do the title's music player, the shop's double-tap guard (a time on that clock),
/// the phase of looping animations other than the miner's (the fog's shimmer runs from the scene's
/// load), what a silent sound source last held, and what windows never opened again hold (their labels
/// are written when first shown). What is in play, every object active in the scene, is compared whole.
json Comparable(json dump) {
    dump.erase("frame");
    dump.erase("time");
    json objects = json::array();
    for (json o : dump["objects"]) {
        const std::string name = o["name"];
        if (name == "MusicManager" || !o["active"].get<bool>())
            continue;
        if (o["components"].contains("Sklep"))
            o["components"]["Sklep"].erase("lastClick");
        if (o["components"].contains("Animator") && name != "Miner")
            o["components"]["Animator"].erase("stateTime");
        // Sound is not saved: the continued mine starts silent, its sources holding no clip they played.
        if (o["components"].contains("AudioSource")) {
            o["components"]["AudioSource"].erase("isPlaying");
            o["components"]["AudioSource"].erase("clip");
            o["components"]["AudioSource"].erase("loop");
        }
        objects.push_back(std::move(o));
    }
    std::sort(objects.begin(), objects.end(),
              [](const json& a, const json& b) { return a.dump() < b.dump(); });
    dump["objects"] = std::move(objects);
    return dump;
}

/// Where two comparable dumps differ, briefly: the keys, and the fields of the first objects that differ.
std::string Differences(const json& a, const json& b) {
    std::string out;
    for (const auto& [key, value] : a.items())
        if (key != "objects" && (!b.contains(key) || b[key] != value))
            out += "key " + key + "; ";
    const json& oa = a["objects"];
    const json& ob = b["objects"];
    if (oa.size() != ob.size())
        out += "objects " + std::to_string(oa.size()) + " vs " + std::to_string(ob.size()) + "; ";
    int shown = 0;
    for (size_t n = 0; n < std::min(oa.size(), ob.size()) && shown < 5; ++n)
        if (oa[n] != ob[n]) {
            ++shown;
            out += oa[n]["name"].get<std::string>() + " " + json::diff(oa[n], ob[n]).dump().substr(0, 300) +
                   "; ";
        }
    return out;
}

/// The walkability grid's nodes that differ between two dumps, as "x,y: penalty a vs b" (empty when none do).
std::string GridDifferences(const json& a, const json& b) {
    if (a["grid"]["sizeX"] != b["grid"]["sizeX"] || a["grid"]["sizeY"] != b["grid"]["sizeY"])
        return "the grids differ in size";
    std::string out;
    for (const char* field : {"walkable", "movementPenalty"}) {
        const json& ca = a["grid"][field];
        const json& cb = b["grid"][field];
        for (size_t x = 0; x < ca.size(); ++x)
            for (size_t y = 0; y < ca[x].size(); ++y)
                if (ca[x][y] != cb[x][y])
                    out += std::to_string(x) + "," + std::to_string(y) + " " + field + ": " +
                           ca[x][y].dump() + " vs " + cb[x][y].dump() + "; ";
    }
    return out;
}

/// What the mine is doing at the kill point.
enum class At {
    kRest,        ///< standing, nothing under way
    kDig,         ///< a dig under way (saved with the rest of its wait)
    kWalk,        ///< walking between two cells
    kTicketPaid,  ///< the ticket paid at the carriage: the clock stopped for the rest of the mine
};

struct KillPoint {
    const char* name;
    std::string script;  ///< from the mine's start to the pause (which saves)
    At at;
};

TEST(MineKeeper, AMineKilledAtAnyPointOfTheTableContinuesAsSavedAndEndsAsIfNeverKilled) {
    const std::string base = kTutorialAndFirstDigs;
    const std::vector<KillPoint> table = {
        {"in the middle of a dig", base + "wait 1\n", At::kDig},
        {"after the digs", base + "wait 8\ntap-cell 6 12\nwait 24\n", At::kRest},
        {"after the sale", base + kToTheSale, At::kRest},
        {"walking on the surface", base + kToTheSale + "tap-cell 9 16\nwait 0.6\n", At::kWalk},
        {"after the purchase", base + kToTheSale + kThePurchase, At::kRest},
        {"with the ticket paid", std::string(kTutorial) + kEarnTheTicket, At::kTicketPaid},
    };
    for (const KillPoint& point : table) {
        SCOPED_TRACE(point.name);
        TempDir dir;
        dir.Write("whole.txt", point.script + kPause + kPauseFrames + kPlayOn + "quit\n");
        dir.Write("killed.txt", point.script + kPause + "frames 1000000\n");
        dir.Write("continued.txt", std::string("frames 3\npress ContinueMineButton\n") + kPauseFrames +
                                       "dump\n" + kPlayOn + "quit\n");

        const testsupport::GameRun whole =
            testsupport::RunGame(dir, Args(dir.path() + "/w", dir.path() + "/whole.txt"));
        ASSERT_EQ(whole.code, 0) << whole.err;
        const std::vector<json> wholeDumps = testsupport::JsonLines(whole.out);
        ASSERT_EQ(wholeDumps.size(), 3u);

        const std::vector<json> killed = testsupport::JsonLines(
            RunAndKillAfterLines(Args(dir.path() + "/k", dir.path() + "/killed.txt"), 1));
        ASSERT_EQ(killed.size(), 1u);
        const json& saved = killed[0];
        const json* savedLevel = Component(saved, "GameplayManager", "GameplayManager");
        ASSERT_TRUE(savedLevel);
        EXPECT_EQ((*savedLevel)["isDigged"].get<bool>(), point.at == At::kDig) << "the point is what it says";
        EXPECT_EQ((*savedLevel)["isNextMineReady"].get<bool>(), point.at == At::kTicketPaid);
        if (point.at == At::kWalk) {
            EXPECT_FALSE(saved["path"].empty()) << "the miner is on his way";
        }
        EXPECT_TRUE(Comparable(saved) == Comparable(wholeDumps[0]))
            << "the killed run ran as the whole one did: "
            << Differences(Comparable(saved), Comparable(wholeDumps[0]));

        const testsupport::GameRun continued =
            testsupport::RunGame(dir, Args(dir.path() + "/k", dir.path() + "/continued.txt", ""));
        ASSERT_EQ(continued.code, 0) << continued.err;
        EXPECT_EQ(continued.err, "") << "a sound save continues without a word";
        const std::vector<json> dumps = testsupport::JsonLines(continued.out);
        ASSERT_EQ(dumps.size(), 3u);
        const json& resumed = dumps[0];

        // The continued mine is the one saved at the pause, paused with its window open.
        EXPECT_EQ(resumed["scene"], "01_mine1");
        EXPECT_EQ(resumed["timeScale"], 0.0);
        for (const char* key : {"manager", "prefs"})
            EXPECT_EQ(resumed[key].dump(), saved[key].dump()) << key;
        EXPECT_EQ(resumed["path"].dump(), saved["path"].dump());
        EXPECT_EQ(MineObjects(resumed), MineObjects(saved));
        const json* level = Component(resumed, "GameplayManager", "GameplayManager");
        const json* levelSaved = Component(saved, "GameplayManager", "GameplayManager");
        ASSERT_TRUE(level && levelSaved);
        for (const char* field : {"czasPlanszaSek", "isNextMineReady", "isBankClicked", "isShopClicked",
                                  "isWozClicked", "travelDestination"})
            EXPECT_EQ((*level)[field], (*levelSaved)[field]) << field;
        const json* pause = nullptr;
        const json* card = nullptr;
        for (const json& o : resumed["objects"]) {
            if (o["name"] == "PauseWindow")
                pause = &o;
            if (o["name"] == "MineCard")
                card = &o;
        }
        ASSERT_TRUE(pause);
        EXPECT_TRUE((*pause)["active"].get<bool>());
        ASSERT_TRUE(card);
        EXPECT_FALSE((*card)["active"].get<bool>()) << "a continued mine does not open with its card again";
        EXPECT_TRUE((*level)["clockStarted"].get<bool>()) << "its clock goes on from the pause";

        // Played on, the continued mine goes on as the whole run did, and with the same taps it ends
        // where the whole run ended: the same dump, the walkability grid's every node included.
        for (size_t n : {1u, 2u}) {
            SCOPED_TRACE(n == 1 ? "half a second after the pause" : "at the end");
            EXPECT_EQ(GridDifferences(dumps[n], wholeDumps[n]), "");
            EXPECT_TRUE(Comparable(dumps[n]) == Comparable(wholeDumps[n]))
                << Differences(Comparable(dumps[n]), Comparable(wholeDumps[n]));
        }
        const json& end = dumps[2];
        if (point.at == At::kTicketPaid) {
            const json* endLevel = Component(end, "GameplayManager", "GameplayManager");
            ASSERT_TRUE(endLevel);
            EXPECT_TRUE((*endLevel)["isNextMineReady"].get<bool>()) << "the ticket stays paid";
            EXPECT_EQ((*endLevel)["czasPlanszaSek"], (*levelSaved)["czasPlanszaSek"])
                << "the clock stays stopped";
        }
    }
}

/// A save of mine 1 taken at a pause, as the store holds it, for the damaged-save cases to spoil.
std::string SavedMineBytes(const TempDir& dir, const std::string& data) {
    dir.Write("save.txt", std::string(kTutorialAndFirstDigs) + "wait 8\n" + kPause + "quit\n");
    const testsupport::GameRun run = testsupport::RunGame(dir, Args(data, dir.path() + "/save.txt"));
    EXPECT_EQ(run.code, 0) << run.err;
    auto store = engine::Store::Open(data);
    const std::string* bytes = store->GetRecord(game::MineSave::kRecord);
    return bytes ? *bytes : std::string();
}

TEST(MineKeeper, ASaveThatCannotBeUsedIsSetAsideNamedAndTheGameStarts) {
    TempDir dir;
    const std::string bytes = SavedMineBytes(dir, dir.path() + "/source");
    game::MineSave save;
    std::string error;
    ASSERT_TRUE(game::MineSave::Decode(bytes, save, error)) << error;

    auto encoded = [&](const std::function<void(game::MineSave&)>& change) {
        game::MineSave s = save;
        change(s);
        return s.Encode();
    };
    struct Case {
        const char* what;
        std::string bytes;
        bool offered;  ///< it reads as a save: Continue shows and the mine itself refuses it
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"truncated", bytes.substr(0, bytes.size() / 2), false, "cut short"},
        {"gold_out_of_range", encoded([](game::MineSave& s) { s.counters.playerGold = 1000; }), false,
         "gold"},
        {"miner_out_of_range", encoded([](game::MineSave& s) { s.miner.y = 900.0f; }), false, "miner"},
        {"older_format",
         [&] {
             std::string b = bytes;
             b[4] = 0;
             return b;
         }(),
         false, "format 0"},
        {"another_layout", encoded([](game::MineSave& s) { s.layout ^= 1; }), true, "another mine layout"},
        {"another_size", encoded([](game::MineSave& s) { s.gridSizeX += 1; }), true, "another mine layout"},
    };
    dir.Write("title.txt", "frames 3\ndump\npress ContinueMineButton\nframes 3\ndump\nquit\n");
    dir.Write("look.txt", "frames 3\ndump\nquit\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string data = dir.path() + "/" + c.what;
        {
            auto store = engine::Store::Open(data);
            store->SetInt("level_unclocked_2", 1);
            store->SetRecord(game::MineSave::kRecord, c.bytes);
        }
        const testsupport::GameRun run =
            testsupport::RunGame(dir, Args(data, dir.path() + (c.offered ? "/title.txt" : "/look.txt"), ""));
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.err.find("saved mine 'mine'"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("set aside as 'mine.aside'"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        const std::vector<json> dumps = testsupport::JsonLines(run.out);
        ASSERT_FALSE(dumps.empty());
        EXPECT_EQ(dumps.back()["prefs"]["level_unclocked_2"], 1) << "nothing else of the store is lost";
        if (c.offered) {
            ASSERT_EQ(dumps.size(), 2u);
            EXPECT_EQ(dumps[1]["scene"], "01_mine1");
            EXPECT_EQ(dumps[1]["manager"]["Bank"], 0) << "the mine starts afresh";
            for (const json& o : dumps[1]["objects"])
                if (o["name"] == "PauseWindow") {
                    EXPECT_FALSE(o["active"].get<bool>()) << "a fresh mine is not paused";
                }
        } else {
            EXPECT_EQ(dumps[0]["scene"], "00_start");
            for (const json& o : dumps[0]["objects"])
                if (o["name"] == "ContinueMineButton") {
                    EXPECT_FALSE(o["active"].get<bool>()) << "no Continue for a save that cannot load";
                }
        }
        auto store = engine::Store::Open(data);
        EXPECT_EQ(store->GetRecord(game::MineSave::kRecord), nullptr);
        ASSERT_NE(store->GetRecord("mine.aside"), nullptr);
        EXPECT_EQ(*store->GetRecord("mine.aside"), c.bytes) << "kept as it was found";
    }
}

TEST(MineKeeper, TheTitleOffersContinueOnlyForASavedMineAndEndingTheMineRemovesIt) {
    TempDir dir;
    dir.Write("look.txt", "frames 3\ndump\nquit\n");
    auto continueShown = [&](const std::string& data, const std::string& language = "en") {
        const testsupport::GameRun run = testsupport::RunGame(
            dir, Args(data, dir.path() + "/look.txt", "") + " --device-language " + language);
        EXPECT_EQ(run.code, 0) << run.err;
        const std::vector<json> dumps = testsupport::JsonLines(run.out);
        if (dumps.empty())
            return std::string("no dump");
        for (const json& o : dumps[0]["objects"])
            if (o["name"] == "ContinueMineButtonLabel")
                return o["active"].get<bool>() ? o["components"]["Text"]["text"].get<std::string>()
                                               : std::string();
        return std::string("no button");
    };
    EXPECT_EQ(continueShown(dir.path() + "/fresh"), "") << "a fresh data folder offers no Continue";

    const std::string data = dir.path() + "/played";
    ASSERT_FALSE(SavedMineBytes(dir, data).empty());
    EXPECT_EQ(continueShown(data), "Continue mine 1");
    EXPECT_EQ(continueShown(data, "pl"), "Kontynuuj kopalnię 1");
    dir.Write(
        "home.txt",
        std::string("frames 3\npress ContinueMineButton\nframes 3\npress HomeButton\nframes 3\nquit\n"));
    ASSERT_EQ(testsupport::RunGame(dir, Args(data, dir.path() + "/home.txt", "")).code, 0);
    EXPECT_EQ(continueShown(data), "") << "Home ends the saved mine";
}

}  // namespace
