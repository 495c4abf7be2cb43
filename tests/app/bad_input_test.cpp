// Bad input from outside the game handed to the real executable: a broken content folder, a script that
// never ends or holds huge lines, arguments far too long, a pipe or a link where a content file belongs.
// Each run must end by itself with a clear error, in lines short enough to read, never with a signal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_game.hpp"
#include "tests/support/temp_content.hpp"

namespace {

using testsupport::TempDir;

struct BadInput {
    const char* name;
    /// Prepares `dir` and gives the arguments of the run.
    std::function<std::string(const TempDir& dir)> setUp;
    int code;
    /// Must appear in what the run wrote on stderr.
    std::string says;
};

void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.name;
}

/// A headless scripted run of the engine demo with the content folder `content`.
std::string Headless(const TempDir& dir, const std::string& content, const std::string& script = "dump\n") {
    dir.Write("play.txt", script);
    return "--headless --scene engine_demo --data-dir " + dir.path() + "/data --content " + content +
           " --script " + dir.path() + "/play.txt";
}

/// The script `script` run on the built content.
std::string Scripted(const TempDir& dir, const std::string& script) {
    return Headless(dir, TARROWBY_BUILD_CONTENT_DIR, script);
}

/// A content folder of layers only, under `dir`.
std::string LayersOnly(const TempDir& dir) {
    std::filesystem::create_directories(dir.path() + "/content/scenes");
    dir.Write("content/layers.json", R"({"layers": ["Default"]})");
    return dir.path() + "/content";
}

std::vector<BadInput> Cases() {
    const std::string longWord(5000, 'x');
    return {
        {"RefusedLayerTable",
         [](const TempDir& d) {
             std::string content = LayersOnly(d);
             d.Write("content/layers.json", R"({"layers": 5})");
             return Headless(d, content);
         },
         1, "layers.json: expected {\"layers\": [names by index]}"},
        {"MissingContentFolder", [](const TempDir& d) { return Headless(d, d.path() + "/nothing"); }, 1,
         "/nothing: there is no such folder"},
        {"ContentFolderIsAFile",
         [](const TempDir& d) {
             d.Write("plain", "x");
             return Headless(d, d.path() + "/plain");
         },
         1, "/plain is not a folder"},
        {"PipeAsTheSceneFile",
         [](const TempDir& d) {
             std::string content = LayersOnly(d);
             ::mkfifo((content + "/scenes/engine_demo.json").c_str(), 0600);
             return Headless(d, content);
         },
         1, "engine_demo.json: is not a regular file"},
        {"LinkOutOfTheContentFolder",
         [](const TempDir& d) {
             std::string content = LayersOnly(d);
             d.Write("elsewhere.json", R"({"objects": []})");
             std::filesystem::create_symlink(d.path() + "/elsewhere.json",
                                             content + "/scenes/engine_demo.json");
             return Headless(d, content);
         },
         1, "'scenes/engine_demo.json': content paths may not leave the content folder"},
        {"EndlessScript",
         [](const TempDir& d) {
             return "--headless --scene engine_demo --data-dir " + d.path() + "/data --script /dev/zero";
         },
         1, "/dev/zero: the script is longer than 16 MiB"},
        {"HugeScriptLine", [longWord](const TempDir& d) { return Scripted(d, "dump\n" + longWord + "\n"); },
         1, "play.txt:2: the line is longer than 4096 characters"},
        {"HugeNameToPress",
         [](const TempDir& d) { return Scripted(d, "press " + std::string(4000, 'y') + "\n"); }, 1,
         "play.txt:1: press: no visible object named 'yyyy"},
        {"HugeUnknownOption", [](const TempDir&) { return "--" + std::string(100000, 'z'); }, 2,
         "unknown option '--zzzz"},
    };
}

class BadInputRun : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputRun, EndsWithAShortClearError) {
    TempDir dir;
    const BadInput& c = GetParam();
    testsupport::GameRun r = testsupport::RunGame(dir, c.setUp(dir));
    EXPECT_EQ(r.code, c.code) << "(above 128: ended by a signal)\n" << r.err.substr(0, 2000);
    EXPECT_NE(r.err.find(c.says), std::string::npos)
        << "expected: " << c.says << "\n got: " << r.err.substr(0, 2000);
    EXPECT_EQ(r.out.find("\"objects\""), std::string::npos) << "the run went on";
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 400u) << line.substr(0, 200) << "...";
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputRun, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<BadInput>& i) {
                             return std::string(i.param.name);
                         });

// A disk that fills up during play: the file size limit of the run (which binds root too) lets the store
// open, then refuses the log's growth. Every change keeps failing; at the end the run says which values
// it could not keep, and a scripted run fails.
TEST(SavingFails, AScriptedRunThatCouldNotSaveSaysWhatWasLostAndFails) {
    TempDir dir;
    std::string script = "frames 5\npress OptionsButton\nframes 5\n";
    for (int i = 0; i < 30; ++i)
        script += "press TutorialToggle\nframes 2\n";
    dir.Write("toggle.txt", script);
    // 64 blocks of 512 bytes: room for the store's shared index (32 KiB), not for many writes after it.
    testsupport::GameRun r = testsupport::RunGame(dir,
                                                  "--headless --scene 00_start --data-dir " + dir.path() +
                                                      "/data --script " + dir.path() + "/toggle.txt",
                                                  "ulimit -f 64 && trap '' XFSZ && ");
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("could not save progress to " + dir.path() + "/data/prefs.db"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("progress not saved to " + dir.path() +
                         "/data/prefs.db (1 changed values not saved: help)"),
              std::string::npos)
        << r.err;
}

}  // namespace
