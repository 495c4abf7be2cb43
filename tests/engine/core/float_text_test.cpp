// Reading and writing floats as text the same way on every standard library: the C-library forms
// the WebAssembly build uses are held here to std::from_chars and std::to_chars, which the desktop's
// own forms are.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/float_text.hpp"

using namespace engine;

namespace {

struct ParseCase {
    const char* text;
    bool ok;
    // Compared only when `ok` is true; refused texts are checked against the earlier content of
    // the variable instead.
    float value;
};

// Several refused texts are ones that strtof would take in full or in part: a leading plus or
// space, hex digits, and trailing characters. The C-library form has to turn them away itself to
// agree with from_chars.
const ParseCase kParseCases[] = {
    {"1.5", true, 1.5f}, {"-2", true, -2.0f},       {".25", true, 0.25f}, {"1e3", true, 1000.0f},
    {"0", true, 0.0f},   {"-0.125", true, -0.125f}, {"3.", true, 3.0f},   {"", false, 0},
    {"+1", false, 0},    {" 1", false, 0},          {"1 ", false, 0},     {"0x10", false, 0},
    {"-0x1", false, 0},  {"1e99", false, 0},        {"abc", false, 0},    {"1.5s", false, 0},
    {"-", false, 0},     {"--1", false, 0},         {"1,5", false, 0},    {".", false, 0},
};

TEST(FloatText, ParsesWholeDecimalTextsOnly) {
    for (const auto& c : kParseCases) {
        for (auto* parse : {&ParseFloat, &detail::CLibraryParseFloat}) {
            // A starting value that no case parses to, so a write during a refused parse shows up.
            float v = -7.0f;
            EXPECT_EQ(parse(c.text, v), c.ok) << '"' << c.text << '"';
            EXPECT_EQ(v, c.ok ? c.value : -7.0f) << '"' << c.text << "\": a refused text leaves v alone";
        }
    }
}

TEST(FloatText, ShortestTextsMatchToChars) {
    // Includes the awkward ones: negative zero, a subnormal (1e-40), the largest float and
    // infinity.
    const float kValues[] = {0.0f,
                             -0.0f,
                             1.0f,
                             25.0f,
                             1.5f,
                             0.1f,
                             10.0f,
                             100.0f,
                             1e6f,
                             1e-5f,
                             123456.0f,
                             0.3f,
                             2.5e-3f,
                             1e10f,
                             3.14159f,
                             -42.75f,
                             7e22f,
                             1e-40f,
                             std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::infinity()};
    for (float v : kValues)
        EXPECT_EQ(detail::CLibraryShortestFloatText(v), ShortestFloatText(v)) << v;
    // And a spread of bit patterns across the whole range.
    for (uint32_t bits = 0x00800000u; bits < 0x7f000000u; bits += 0x00b3a1c7u) {
        // The bits run from the smallest normal float up to just below 2 to the 127th, so infinity
        // and NaN do not occur. The step is larger than one exponent (0x00800000), so all 181
        // values have different exponents and varied fractions.
        float v = 0;
        std::memcpy(&v, &bits, sizeof v);
        ASSERT_EQ(detail::CLibraryShortestFloatText(v), ShortestFloatText(v)) << std::hex << bits;
        float back = 0;
        // The shortest text must still read back as exactly the same float; dropping one digit too
        // many would show here.
        ASSERT_TRUE(detail::CLibraryParseFloat(ShortestFloatText(v), back));
        ASSERT_EQ(back, v);
    }
}

TEST(FloatText, WholeValuesHaveNoDecimalPart) {
    // Pins the text itself, since the comparisons above would also pass if both forms wrote
    // "25.0".
    EXPECT_EQ(ShortestFloatText(25.0f), "25");
    EXPECT_EQ(ShortestFloatText(1.5f), "1.5");
}

}  // namespace
