// SIGTERM ends the real game in order: between frames, and also during a frame that rasterizes many
// large pictures, which watches for it. Work that does not watch is stopped by the watchdog with a line
// saying it did not wait.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/quit_signal.hpp"
#include "tests/support/read_text.hpp"
#include "tests/support/temp_content.hpp"

extern char** environ;

namespace {

/// How a run of the game ended after a SIGTERM.
struct Ended {
    int code = -1;  // -1: killed by a signal
    std::string err;
};

/// Starts the game on `dir`'s content with the script "dump, then many frames", sends SIGTERM once the
/// dump shows the first scene is running, and waits for the game to end.
Ended TerminateWhilePlaying(const testsupport::TempDir& dir) {
    dir.Write("play.txt", "dump\nframes 10000000\n");
    std::string errFile = dir.path() + "/stderr.txt";
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&files, out[0]);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::string exe = TARROWBY_BINARY_DIR "/tarrowby";
    std::string content = dir.path(), script = dir.path() + "/play.txt";
    std::vector<char*> argv{exe.data(),
                            const_cast<char*>("--headless"),
                            const_cast<char*>("--content"),
                            content.data(),
                            const_cast<char*>("--scene"),
                            const_cast<char*>("s"),
                            const_cast<char*>("--script"),
                            script.data(),
                            nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, exe.c_str(), &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    ::close(out[1]);
    // The dump's line: the game is past its start and into its frames.
    std::string line;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    EXPECT_FALSE(line.empty()) << "the game printed no dump";
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(out[0]);
    Ended e;
    e.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    std::stringstream s;
    s << in.rdbuf();
    e.err = s.str();
    return e;
}

/// A scene of `sprites` sprites named p0, p1, ..., each `size` world units wide and high (the screen is 10
/// high).
void WriteScene(const testsupport::TempDir& dir, int sprites, int size) {
    testsupport::WriteLayers(dir);
    std::string objects = R"({"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
                              "components": [{"type": "Camera", "orthographicSize": 5}]})";
    for (int i = 0; i < sprites; ++i)
        objects += R"(, {"name": "P)" + std::to_string(i) + R"(", "components": [{"type": "SpriteRenderer",
                       "sprite": "p)" +
                   std::to_string(i) + R"(", "size": [)" + std::to_string(size) + ", " +
                   std::to_string(size) + R"(], "sortingOrder": )" + std::to_string(i) + "}]}";
    dir.Write("scenes/s.json", R"({"objects": [)" + objects + "]}");
}
}  // namespace

TEST(QuitSignal, EndsTheGameInOrderBetweenFrames) {
    testsupport::TempDir dir;
    WriteScene(dir, 1, 2);
    dir.Write(
        "sprites/p0.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#080"/></svg>)");
    Ended e = TerminateWhilePlaying(dir);
    EXPECT_EQ(e.code, 0) << e.err;
    EXPECT_EQ(e.err.find("stopped without waiting"), std::string::npos) << e.err;
}

TEST(QuitSignal, EndsTheGameInOrderDuringAFrameOfManyLargePictures) {
    testsupport::TempDir dir;
    // Thirty of the slowest pictures the limits allow, drawn 4096 pixels wide (each over a second there):
    // the first frame would take most of a minute. Whether the signal comes just before that frame or
    // in it, the game ends in order, without the watchdog.
    WriteScene(dir, 30, 60);
    const std::string heaviest = testsupport::HeaviestSprite();
    ASSERT_FALSE(heaviest.empty());
    for (int i = 0; i < 30; ++i)
        dir.Write("sprites/p" + std::to_string(i) + ".svg", heaviest);
    Ended e = TerminateWhilePlaying(dir);
    EXPECT_EQ(e.code, 0) << e.err;
    EXPECT_EQ(e.err.find("stopped without waiting"), std::string::npos) << e.err;
}

TEST(QuitSignalDeathTest, StopsWorkThatNeverComesBackWithinItsGrace) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            engine::platform::QuitSignal::Install();
            ::raise(SIGTERM);
            // A frame that never returns to the loop and never looks at the window.
            for (;;)
                ::pause();
        },
        ::testing::ExitedWithCode(128 + SIGTERM),
        "tarrowby: SIGTERM: the game did not end within a second \\(a frame is still busy\\); stopped "
        "without "
        "waiting");
}
