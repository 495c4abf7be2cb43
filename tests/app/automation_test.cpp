// The real executable driven end to end: exit codes, script errors, taps through the input path, the
// dump, and a recorded session that replays to the same state.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_game.hpp"
#include "tests/support/temp_content.hpp"

namespace {

using Result = testsupport::GameRun;
using testsupport::RunGame;

// Opens in binary mode so the bytes come back as they were written. A file that cannot be opened
// gives an empty string rather than an error, so a missing recording shows up in the callers'
// checks on the content.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Runs `script` headless on a fresh data folder of the engine demo scene.
Result RunScript(const testsupport::TempDir& dir, const std::string& script, const std::string& extra = "") {
    // The counter is shared by every call in the process, so each run gets its own script file and
    // data folder (script1.txt with data1, then script2.txt with data2) even within one TempDir.
    // Without it the replay of a session would start on the data folder of the run it is compared
    // with.
    static int runs = 0;
    std::string name = "script" + std::to_string(++runs) + ".txt";
    dir.Write(name, script);
    // `extra` comes last and is pasted in as it stands, so it may hold several options, such as a
    // seed together with a recording path.
    return RunGame(dir, "--headless --scene engine_demo --data-dir " + dir.path() + "/data" +
                            std::to_string(runs) + " --script " + dir.path() + "/" + name + " " + extra);
}

// One JSON value per dump the script reached, in script order: d[0] is the first `dump` command's,
// d[1] the second's.
std::vector<nlohmann::json> Dumps(const std::string& out) {
    return testsupport::JsonLines(out);
}

// The result points into `dump`, which must outlive it. When several objects share the name the
// first one wins, and nullptr means there is none. `dump` must have an "objects" key, since
// indexing a const json does not add a missing one.
const nlohmann::json* FindObject(const nlohmann::json& dump, const std::string& name) {
    for (const auto& o : dump["objects"])
        if (o["name"] == name)
            return &o;
    return nullptr;
}

}  // namespace

TEST(Automation, BadCommandLinesExitWithUsage) {
    testsupport::TempDir dir;
    // Octal 377 and 376 in the last entry are the bytes 0xFF and 0xFE, which occur in no valid
    // UTF-8 text.
    for (const char* args : {"--bogus", "--frame-time -0.5", "--seed x", "--headless --scene", "--frame-time",
                             // Not UTF-8: the dump could not hold it.
                             "--headless --device-language \"$(printf '\\377\\376')\" --script /dev/null"}) {
        Result r = RunGame(dir, args);
        // Code 2 stands for a refused command line; a script or scene that fails under a valid
        // command line ends with 1, as the tests below expect.
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.err.find("usage: tarrowby"), std::string::npos) << args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << args;
    }
    // Asked for, the usage is a normal result: it goes to stdout with code 0, where the refusals
    // above write to stderr and leave stdout empty.
    Result help = RunGame(dir, "--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--script FILE"), std::string::npos);
}

TEST(Automation, FailingLinesStopTheRunNamingTheLine) {
    testsupport::TempDir dir;
    struct Case {
        const char* script;
        const char* message;
    };
    for (const Case& c :
         {Case{"frames 1\n\ndump\nfly away\n", ":4: unknown command 'fly'"},
          Case{"frames 1\nwait two\n", ":2: wait: 'two' is not a number"},
          Case{"# start\nframes 2\npress Foo\ndump\n", ":3: press: no visible object named 'Foo'"},
          // Counts too large for a run are refused before any frame, not wrapped round to nothing.
          Case{"dump\nwait 1e30\n", ":2: wait: this wait runs more than 100000000 frames at once"},
          Case{"dump\nframes 9223372036854775807\n",
               ":2: frames: '9223372036854775807' is more than 100000000"}}) {
        Result r = RunScript(dir, c.script);
        EXPECT_EQ(r.code, 1) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // In the first and the last two cases a `dump` stands before the bad line, so its absence
        // shows that the script is checked whole before anything runs. The `press` case has its
        // dump after the bad line, so there it shows that the run stopped at that line.
        EXPECT_EQ(r.out.find("\"objects\""), std::string::npos) << "ran past the bad line: " << c.script;
    }
    // Calls RunGame directly because RunScript always names the engine_demo scene.
    Result missingScene = RunGame(dir, "--headless --scene no_such_scene --data-dir " + dir.path() + "/d");
    EXPECT_EQ(missingScene.code, 1);
    EXPECT_NE(missingScene.err.find("no_such_scene"), std::string::npos) << missingScene.err;
}

TEST(Automation, ARecordingThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    testsupport::TempDir dir;
    Result r = RunScript(dir, "frames 1\ndump\n", "--record " + dir.path() + "/no/such/folder/session.txt");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("session.txt: cannot write the recorded session"), std::string::npos) << r.err;
    // The script holds a `dump`, so an empty stdout means it was never reached.
    EXPECT_TRUE(r.out.empty()) << "the session ran: " << r.out;
}

TEST(Automation, PressingTheDemoButtonCountsAClickInTheDump) {
    testsupport::TempDir dir;
    Result r = RunScript(dir, "frames 2\ndump\npress Button\ndump\nwait 0.5\ndump\nquit\nframes 100\ndump\n");
    ASSERT_EQ(r.code, 0) << r.err;
    auto d = Dumps(r.out);
    // The script has four dumps, but the last one follows `quit`.
    ASSERT_EQ(d.size(), 3u) << "quit must end the run";
    const auto* before = FindObject(d[0], "Demo");
    const auto* after = FindObject(d[1], "Demo");
    ASSERT_TRUE(before && after);
    // Compares with the count before the press, so the number the scene starts with does not
    // matter.
    EXPECT_EQ((*after)["components"]["DemoController"]["clicks"],
              (*before)["components"]["DemoController"]["clicks"].get<int>() + 1);

    // The dump's shape: fixed leading keys, frame-accurate time, and objects with their transforms.
    std::vector<std::string> keys;
    for (auto it = d[0].begin(); it != d[0].end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(d[0]["scene"], "engine_demo");
    EXPECT_EQ(d[0]["frame"], 2);
    // `press` takes one frame of its own and `wait 0.5` is 30 frames at 60 a second, so the last
    // dump is at frame 33 and time 33 / 60 = 0.55.
    EXPECT_EQ(d[2]["frame"], 2 + 1 + 30);
    EXPECT_NEAR(d[2]["time"].get<double>(), 33 / 60.0, 1e-4);
    EXPECT_EQ(d[0]["timeScale"], 1.0);
    EXPECT_TRUE(d[0]["prefs"].is_object());
    const auto* miner = FindObject(d[0], "Miner");
    ASSERT_TRUE(miner);
    EXPECT_EQ((*miner)["tag"], "Player");
    EXPECT_EQ((*miner)["layer"], "Default");
    EXPECT_EQ((*miner)["active"], true);
    // "parent" holds the parent's name, as for Dirt below, or null for an object at the root.
    EXPECT_EQ((*miner)["parent"], nullptr);
    EXPECT_EQ((*miner)["position"], nlohmann::json::parse("[-5.5, -1.0, 0.0]"));
    EXPECT_EQ((*miner)["scale"][0], 1.5);
    EXPECT_TRUE((*miner)["components"].contains("SpriteRenderer"));
    EXPECT_EQ((*FindObject(d[0], "Dirt"))["parent"], "Ground");
}

TEST(Automation, RawKeyOrderOfTheDumpIsStable) {
    testsupport::TempDir dir;
    // Searches the raw text because nlohmann::json sorts object keys by name when it parses, which
    // would hide the order they were written in.
    Result r = RunScript(dir, "dump\n");
    ASSERT_EQ(r.code, 0) << r.err;
    // The leading keys come first, in this order; prefs and objects close the line.
    size_t scene = r.out.find("{\"scene\":"), frame = r.out.find(",\"frame\":"),
           time = r.out.find(",\"time\":"), scale = r.out.find(",\"timeScale\":"),
           prefs = r.out.find(",\"prefs\":"), objects = r.out.find(",\"objects\":");
    EXPECT_EQ(scene, 0u);
    EXPECT_LT(frame, time);
    EXPECT_LT(time, scale);
    EXPECT_LT(scale, prefs);
    EXPECT_LT(prefs, objects);
    EXPECT_NE(
        r.out.find("\"position\":[-5.5,-1.0,0.0],\"rotation\":0.0,\"scale\":[1.5,1.5,1.0],\"parent\":null"),
        std::string::npos);
}

TEST(Automation, ARecordedSessionReplaysToTheSameState) {
    testsupport::TempDir dir;
    std::string record = dir.path() + "/session.txt";
    Result played =
        RunScript(dir, "wait 0.25\npress Button\nframes 7\ntap 10 10\npress Button\nwait 0.1\ndump\n",
                  "--seed 42 --record " + record);
    ASSERT_EQ(played.code, 0) << played.err;
    std::string recorded = ReadFile(record);
    ASSERT_NE(recorded.find("--seed 42"), std::string::npos) << recorded;
    ASSERT_NE(recorded.find("tap 10 10"), std::string::npos) << recorded;
    // The played script has no `quit`; the recorder adds one. The replay relies on it being the
    // last five characters, which it cuts off to put a `dump` in front.
    ASSERT_EQ(recorded.substr(recorded.size() - 5), "quit\n") << recorded;

    // Replay it with a dump before its final quit.
    std::string replay = recorded.substr(0, recorded.size() - 5) + "dump\nquit\n";
    Result replayed = RunScript(dir, replay, "--seed 42");
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    auto a = Dumps(played.out), b = Dumps(replayed.out);
    ASSERT_EQ(a.size(), 1u);
    // A single dump here also shows that the recording left out the played script's own `dump`;
    // otherwise the replay would print two.
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ((*FindObject(a[0], "Demo"))["components"]["DemoController"]["clicks"], 2) << played.out;
    // Compares the whole dump, frame and time included, so the replay must also take exactly as
    // many frames as the played session.
    EXPECT_EQ(a[0], b[0]);
}

TEST(Automation, TapCellTurnsAWorldPointIntoAScreenTap) {
    testsupport::TempDir dir;
    // The camera sits at the origin with half-height 5 on a 1280x720 screen: world (0, 0) is pixel (640,
    // 360).
    std::string record = dir.path() + "/cell.txt";
    Result r = RunScript(dir, "tap-cell 0 0\ntap-cell 2.5 -5\n", "--record " + record);
    ASSERT_EQ(r.code, 0) << r.err;
    std::string recorded = ReadFile(record);
    EXPECT_NE(recorded.find("tap 640 360\n"), std::string::npos) << recorded;
    // 720 pixels over a height of 10 units make 72 pixels a unit: x = 640 + 2.5 * 72 = 820 and y =
    // 360 - 5 * 72 = 0. Tap coordinates therefore count y upwards from the bottom edge.
    EXPECT_NE(recorded.find("tap 820 0\n"), std::string::npos) << recorded;
}

TEST(Automation, ScreenshotWritesAPng) {
    testsupport::TempDir dir;
    std::string png = dir.path() + "/shot.png";
    Result r = RunScript(dir, "frames 1\nscreenshot " + png + "\n");
    ASSERT_EQ(r.code, 0) << r.err;
    // A PNG file starts with the byte 0x89 followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(ReadFile(png).substr(1, 3), "PNG");
    Result bad = RunScript(dir, "screenshot /nonexistent/dir/x.png\n");
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find(":1: screenshot"), std::string::npos) << bad.err;
}

namespace {
TEST(Automation, AWindowWithoutADisplayIsRefusedWithAHintInsteadOfRunningInvisibly) {
    testsupport::TempDir dir;
    // SDL's offscreen driver stands for a machine without a display.
    Result r = RunGame(dir, "--scene engine_demo --exit-after-first-frame --data-dir " + dir.path() + "/data",
                       "SDL_VIDEODRIVER=offscreen");
    // The command line itself is valid, so this is a failed run (1) and not a usage error (2).
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}
}  // namespace

TEST(Automation, WithoutDrawingTheGamePlaysTheSame) {
    testsupport::TempDir dir;
    // The same taps on the same mine, drawn and not drawn: every object ends up in the same state.
    const std::string script =
        "frames 3\npress HelpPage1Next\npress HelpPage2Next\npress HelpPage3Next\npress HelpPage4Next\n"
        "press HelpPage5Close\npress MineCard\ntap-cell 3 15\nwait 4\ndump\ntap-cell 3 13\nwait 8\ndump\n";
    dir.Write("play.txt", script);
    std::vector<std::vector<nlohmann::json>> runs;
    for (const char* mode : {"", "--no-render"}) {
        // The drawn run uses folder "dataa" and the other "datab", so the second does not start
        // from what the first one saved. The shared seed gives both the same mine.
        Result r = RunGame(dir, std::string("--headless ") + mode + " --scene 01_mine1 --seed 9 --data-dir " +
                                    dir.path() + "/data" + (mode[0] ? "b" : "a") + " --script " + dir.path() +
                                    "/play.txt");
        ASSERT_EQ(r.code, 0) << mode << ": " << r.err;
        runs.push_back(Dumps(r.out));
        ASSERT_EQ(runs.back().size(), 2u) << mode;
        // Whether a sound still plays is the sound device's business, which runs on the wall clock (SDL's
        // dummy driver too): left out of the game's state compared here.
        for (nlohmann::json& d : runs.back())
            for (nlohmann::json& o : d["objects"])
                if (o["components"].contains("AudioSource"))
                    o["components"]["AudioSource"].erase("isPlaying");
    }
    EXPECT_EQ(runs[0], runs[1]);
    // The miner did walk and dig on the way: the state compared is a played one.
    const auto* before = FindObject(runs[1][0], "Miner");
    // Looking at the run without drawing is enough, as the comparison above holds the drawn run to
    // the same dumps.
    const auto* after = FindObject(runs[1][1], "Miner");
    ASSERT_TRUE(before && after);
    EXPECT_NE((*before)["position"], (*after)["position"]);
    EXPECT_NE(runs[1][0]["manager"]["PlayerEnergy"], runs[1][1]["manager"]["PlayerEnergy"]);
}

TEST(Automation, AScreenshotWithoutDrawingIsAScriptError) {
    testsupport::TempDir dir;
    Result r = RunScript(dir, "frames 1\ndump\nscreenshot " + dir.path() + "/shot.png\n", "--no-render");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(":3: screenshot: nothing is drawn with --no-render"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << "refused before the first frame: " << r.out;
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/shot.png"));

    // RunScript would add --headless, so this goes through RunGame. The script is empty and the
    // options contradict each other, which makes it a usage error with code 2, unlike the script
    // error above.
    Result windowed = RunGame(dir, "--no-render --scene engine_demo --script /dev/null");
    EXPECT_EQ(windowed.code, 2);
    EXPECT_NE(windowed.err.find("--no-render needs --headless"), std::string::npos) << windowed.err;
    EXPECT_NE(windowed.err.find("usage: tarrowby"), std::string::npos) << windowed.err;
}
