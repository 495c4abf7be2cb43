// Script parsing: the commands, comments and blank lines, and the errors that name the line.
#include "app/script.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

using app::Script;

// The four numbers go to x, y, dx and dy in that order, and may be negative or fractional. The
// back key takes no arguments.
TEST(Script, ParsesADragAndTheBackKey) {
    Script s = Script::Parse("drag 640 300 -20.5 250\nback\n", "s.txt");
    const auto& c = s.commands();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].op, Script::Op::kDrag);
    EXPECT_FLOAT_EQ(c[0].x, 640);
    EXPECT_FLOAT_EQ(c[0].y, 300);
    EXPECT_FLOAT_EQ(c[0].dx, -20.5f);
    EXPECT_FLOAT_EQ(c[0].dy, 250);
    EXPECT_EQ(c[1].op, Script::Op::kBack);
}

TEST(Script, ParsesEveryCommandSkippingCommentsAndBlankLines) {
    Script s = Script::Parse(
        "# a session\n\n"
        "wait 1.5\n"
        "frames 3   # three frames\n"
        "tap-cell 4 -2.5\n"
        "tap 640 360\n"
        "press Play Button \n"
        "dump\n"
        "screenshot out/a.png\n"
        "quit\n",
        "s.txt");
    const auto& c = s.commands();
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(c[0].op, Script::Op::kWait);
    EXPECT_DOUBLE_EQ(c[0].number, 1.5);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].op, Script::Op::kFrames);
    EXPECT_DOUBLE_EQ(c[1].number, 3);
    EXPECT_EQ(c[2].op, Script::Op::kTapCell);
    EXPECT_FLOAT_EQ(c[2].x, 4);
    EXPECT_FLOAT_EQ(c[2].y, -2.5f);
    EXPECT_EQ(c[3].op, Script::Op::kTap);
    EXPECT_EQ(c[4].op, Script::Op::kPress);
    // The space before the newline is dropped, while the one inside the name stays.
    EXPECT_EQ(c[4].text, "Play Button");  // names may hold spaces
    EXPECT_EQ(c[5].op, Script::Op::kDump);
    EXPECT_EQ(c[6].text, "out/a.png");
    EXPECT_EQ(c[7].op, Script::Op::kQuit);
    EXPECT_EQ(c[7].line, 10);
}

// One faulty script line; `message` is the start of the error text that follows the file and line.
struct BadLine {
    const char* name;
    const char* text;
    const char* message;
};

class ScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrors, NameTheFileTheLineAndTheReason) {
    try {
        Script::Parse(std::string("frames 1\n# fine so far\n") + GetParam().text + "\n", "play.txt");
        FAIL() << "parsed: " << GetParam().text;
    } catch (const app::ScriptError& e) {
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the message begins with this text; its ending is left open.
        EXPECT_EQ(std::string(e.what()).rfind(std::string("play.txt:3: ") + GetParam().message, 0), 0u)
            << e.what();
    }
}

// A number must use up its whole word: "2e" starts with a valid 2 but is refused. The last two
// cases are the largest signed 64-bit integer and a value beyond 64 bits; both must give the "more
// than" message, so overflow while reading may not be reported as a bad number or wrap round to a
// small count.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    ::testing::Values(BadLine{"UnknownCommand", "jump 3", "unknown command 'jump'"},
                      BadLine{"WaitWithoutSeconds", "wait", "wait: expected"},
                      BadLine{"WaitNotANumber", "wait soon", "wait: 'soon' is not a number"},
                      BadLine{"WaitNegative", "wait -1", "wait: '-1'"},
                      BadLine{"FramesFraction", "frames 2.5", "frames: '2.5' is not a whole number"},
                      BadLine{"FramesTwoNumbers", "frames 1 2", "frames: expected"},
                      BadLine{"TapOneNumber", "tap 3", "tap: expected"},
                      BadLine{"TapCellNotANumber", "tap-cell x 2", "tap-cell: 'x' is not a number"},
                      BadLine{"TapCutExponent", "tap 1 2e", "tap: '2e' is not a number"},
                      BadLine{"PressWithoutName", "press", "press: expected"},
                      BadLine{"DragThreeNumbers", "drag 1 2 3", "drag: expected"},
                      BadLine{"DragNotANumber", "drag 1 2 3 far", "drag: 'far' is not a number"},
                      BadLine{"BackWithArgument", "back twice", "back: expected no arguments"},
                      BadLine{"DumpWithArgument", "dump now", "dump: expected no arguments"},
                      BadLine{"ScreenshotWithoutFile", "screenshot", "screenshot: expected"},
                      BadLine{"QuitWithArgument", "quit 0", "quit: expected"},
                      BadLine{"FramesOverTheMost", "frames 100000001",
                              "frames: '100000001' is more than 100000000 frames at once"},
                      BadLine{"FramesLargestInteger", "frames 9223372036854775807",
                              "frames: '9223372036854775807' is more than 100000000 frames at once"},
                      BadLine{"FramesPastTheLargestInteger", "frames 99999999999999999999",
                              "frames: '99999999999999999999' is more than 100000000 frames at once"}),
    [](const ::testing::TestParamInfo<BadLine>& i) { return std::string(i.param.name); });

// Parse accepts even "wait 1e30", because the number of frames in a wait depends on the frame
// time, known only when FrameCount is called. A wait of 0.5 s at 0.25 s a frame gives 2.
TEST(Script, FrameCountsUpToTheMostRunAndLargerOnesNameTheLine) {
    Script s = Script::Parse("frames 100000000\nwait 0.5\nwait 1e30\nwait 2000001\n", "play.txt");
    const auto& c = s.commands();
    EXPECT_EQ(s.FrameCount(c[0], 1.0f / 60.0f), Script::kMaxFrames);
    EXPECT_EQ(s.FrameCount(c[1], 0.25f), 2);
    // Each wait goes over the limit differently: 1e30 s is far beyond any integer type, 2000001 s
    // at 0.02 s is about 100000050 frames, just too many, and the harmless 0.5 s becomes about
    // 5e29 frames when the frame time is 1e-30. The quotient has to be compared before it is
    // turned into an integer, since converting an out-of-range floating-point value is undefined.
    for (const auto& [command, frameTime, line] :
         {std::tuple{c[2], 1.0f / 60.0f, "play.txt:3: "}, std::tuple{c[3], 0.02f, "play.txt:4: "},
          std::tuple{c[1], 1e-30f, "play.txt:2: "}}) {
        try {
            s.FrameCount(command, frameTime);
            FAIL() << "accepted the wait of line " << command.line;
        } catch (const app::ScriptError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string(line) + "wait: this wait runs more than 100000000 frames at once");
        }
    }
}

// A file that cannot be opened throws the same type as a faulty line, so one handler can catch
// both.
TEST(Script, AMissingFileIsAnError) {
    EXPECT_THROW(Script::Load("/nonexistent/script.txt"), app::ScriptError);
}
