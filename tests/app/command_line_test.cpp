// Command-line options: what each accepted option sets, and the malformed ones that must be refused.
#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts a program name in slot 0, as in a real argv, so each case lists its options alone. The
// vector is taken by value, so the insertion never touches the caller's list. No null pointer
// follows the last argument, which leaves the count as the only bound.
bool Parse(std::vector<const char*> args, app::CommandLine& cl, std::string& error) {
    args.insert(args.begin(), "tarrowby");
    return app::ParseCommandLine(static_cast<int>(args.size()), args.data(), cl, error);
}

}  // namespace

TEST(CommandLine, EveryOptionSetsItsValue) {
    app::CommandLine cl;
    std::string error;
    // The seed is 2^64 - 1, the largest unsigned 64-bit value; reading it through a signed integer
    // or a double would not give it back exactly.
    ASSERT_TRUE(Parse({"--headless", "--scene", "01_mine2", "--seed", "18446744073709551615", "--data-dir",
                       "/d", "--content", "/c", "--frame-time", "0.02", "--script", "s.txt", "--record",
                       "r.txt", "--device-language", "pl", "--exit-after-first-frame"},
                      cl, error))
        << error;
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.scene, "01_mine2");
    EXPECT_EQ(cl.seed, 18446744073709551615ull);
    EXPECT_EQ(cl.dataDir, "/d");
    EXPECT_EQ(cl.contentDir, "/c");
    EXPECT_FLOAT_EQ(cl.frameTime.value(), 0.02f);
    EXPECT_EQ(cl.script, "s.txt");
    EXPECT_EQ(cl.record, "r.txt");
    EXPECT_EQ(cl.deviceLanguage, "pl");
    EXPECT_TRUE(cl.exitAfterFirstFrame);
    EXPECT_FALSE(cl.help);

    // The same `cl` is parsed into again, so these checks hold only if a parse puts back the
    // defaults: `headless` was true a moment ago and must now be false.
    ASSERT_TRUE(Parse({}, cl, error));
    EXPECT_FALSE(cl.headless);
    EXPECT_FALSE(cl.scene || cl.seed || cl.frameTime || cl.script || cl.record);
    ASSERT_TRUE(Parse({"--help"}, cl, error));
    EXPECT_TRUE(cl.help);
    // Any UTF-8 text is a language the game may be told.
    ASSERT_TRUE(Parse({"--device-language", "zh-\xe6\xb1\x89\xf0\x9f\x98\x80"}, cl, error)) << error;
    // The text mixes ASCII with a three-byte and a four-byte sequence, and must come back byte for
    // byte.
    EXPECT_EQ(cl.deviceLanguage, "zh-\xe6\xb1\x89\xf0\x9f\x98\x80");
}

// One refused command line: `args` leaves out the program name, which Parse adds, and `says` is a
// fragment that may stand anywhere in the error.
struct BadOption {
    const char* name;
    std::vector<const char*> args;
    const char* says;
};

class CommandLineErrors : public ::testing::TestWithParam<BadOption> {};

TEST_P(CommandLineErrors, AreRefusedWithAReason) {
    app::CommandLine cl;
    std::string error;
    EXPECT_FALSE(Parse(GetParam().args, cl, error));
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// The numeric cases require the whole value to be read: "12x" fails although it starts with
// digits. NaN compares false with everything, so a plain "<= 0" test would let it through. The
// language cases each break UTF-8 differently: bytes that never occur in it, a lead byte with
// nothing after it, '/' spread over two bytes, and the surrogate U+D800.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineErrors,
    ::testing::Values(BadOption{"UnknownOption", {"--bogus"}, "unknown option '--bogus'"},
                      BadOption{"NoDashes", {"headless"}, "unknown option"},
                      BadOption{"SceneWithoutValue", {"--scene"}, "--scene needs a value"},
                      BadOption{"SeedWithoutValue", {"--seed"}, "--seed needs a value"},
                      BadOption{"SeedNotANumber", {"--seed", "abc"}, "whole number"},
                      BadOption{"SeedNegative", {"--seed", "-3"}, "whole number"},
                      BadOption{"SeedTrailingLetter", {"--seed", "12x"}, "whole number"},
                      BadOption{"FrameTimeNegative", {"--frame-time", "-0.1"}, "above 0"},
                      BadOption{"FrameTimeZero", {"--frame-time", "0"}, "above 0"},
                      BadOption{"FrameTimeNotANumber", {"--frame-time", "fast"}, "above 0"},
                      BadOption{"FrameTimeNan", {"--frame-time", "nan"}, "above 0"},
                      BadOption{"LastOptionWithoutValue", {"--headless", "--script"}, "needs a value"},
                      BadOption{"EmptyValue", {"--data-dir", ""}, "needs a value"},
                      BadOption{"LanguageNotUtf8", {"--device-language", "\xff\xfe"}, "in UTF-8"},
                      BadOption{"LanguageCutUtf8", {"--device-language", "p\xc5"}, "in UTF-8"},
                      BadOption{"LanguageOverlongUtf8", {"--device-language", "\xc0\xaf"}, "in UTF-8"},
                      BadOption{"LanguageSurrogate", {"--device-language", "\xed\xa0\x80"}, "in UTF-8"}),
    [](const ::testing::TestParamInfo<BadOption>& i) { return std::string(i.param.name); });

// Checking has two stages: Parse judges each option by itself, then CheckCombination judges the
// filled `cl` as a whole and returns an empty string when the options go together.
TEST(CommandLine, AutoplayOptions) {
    app::CommandLine cl;
    std::string error;
    ASSERT_TRUE(
        Parse({"--autoplay", "--headless", "--no-render", "--seed", "4", "--autoplay-until", "3"}, cl, error))
        << error;
    EXPECT_TRUE(cl.autoplay);
    EXPECT_TRUE(cl.noRender);
    EXPECT_EQ(cl.autoplayUntil, 3u);
    EXPECT_EQ(app::CheckCombination(cl), "");
    ASSERT_TRUE(Parse({"--autoplay"}, cl, error));
    EXPECT_EQ(app::CheckCombination(cl), "") << "a windowed demo";
    ASSERT_TRUE(Parse({"--autoplay", "--scene", "01_mine7", "--autoplay-until", "7"}, cl, error));
    EXPECT_EQ(app::CheckCombination(cl), "") << "one mine from a direct start";
    ASSERT_TRUE(Parse({}, cl, error));
    EXPECT_FALSE(cl.autoplay || cl.noRender || cl.autoplayUntil);
    // The values 0 and 1000001 lie just outside the accepted range, while 3 and 7 passed above.
    for (const char* bad : {"0", "-1", "x", "1000001"})
        EXPECT_FALSE(Parse({"--autoplay", "--autoplay-until", bad}, cl, error)) << bad;
    // Looked at once after the loop, so it covers the message left after the last value, 1000001,
    // and not each refusal.
    EXPECT_NE(error.find("a mine number"), std::string::npos) << error;
}

// Options that are valid one by one but not together; `says` is a fragment of the reason
// CheckCombination gives.
struct BadCombination {
    const char* name;
    std::vector<const char*> args;
    const char* says;
};

class CommandLineCombinations : public ::testing::TestWithParam<BadCombination> {};

// The parse is asserted first, which proves that the refusal comes from CheckCombination and that
// a case with a malformed option cannot pass here by accident.
TEST_P(CommandLineCombinations, AreRefusedWithAReason) {
    app::CommandLine cl;
    std::string error;
    ASSERT_TRUE(Parse(GetParam().args, cl, error)) << error;
    std::string why = app::CheckCombination(cl);
    EXPECT_NE(why.find(GetParam().says), std::string::npos) << why;
}

// Each case should break just the rule it names. NoRenderFirstFrame therefore passes --headless
// too, otherwise the rule of the first case would apply as well and could answer in its place.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineCombinations,
    ::testing::Values(
        BadCombination{"NoRenderInAWindow", {"--no-render"}, "--no-render needs --headless"},
        BadCombination{
            "NoRenderFirstFrame", {"--headless", "--no-render", "--exit-after-first-frame"}, "draws none"},
        BadCombination{"UntilWithoutAutoplay", {"--autoplay-until", "2"}, "needs --autoplay"},
        BadCombination{"AutoplayAndScript", {"--autoplay", "--script", "s.txt"}, "give one"},
        BadCombination{"AutoplayRecorded", {"--autoplay", "--record", "r.txt"}, "cannot be recorded"},
        BadCombination{
            "AutoplayFromADemo", {"--autoplay", "--scene", "engine_demo"}, "start scene or a mine"},
        BadCombination{
            "AutoplayFirstFrame", {"--autoplay", "--exit-after-first-frame"}, "cannot be combined"}),
    [](const ::testing::TestParamInfo<BadCombination>& i) { return std::string(i.param.name); });
