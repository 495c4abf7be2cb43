// What a sprite file may hold: a picture that would keep the rasterizer busy for long (many shapes, shapes
// covering the picture many times over, outlines cut into countless dashes) is refused with its reason;
// the shipped sprites and the heaviest picture the limits allow are drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/sprite_file.hpp"
#include "tests/support/read_text.hpp"

namespace {

using engine::SpriteFile;
using testsupport::ReadText;

// With a view box of 100 by 100, a shape of that size covers the picture once and one of 2 by 2
// covers 0.0004 of it.
std::string Svg(const std::string& body) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">)" + body + "</svg>";
}

std::string Times(int n, const std::string& text) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += text;
    return out;
}

struct Case {
    const char* name;
    std::string svg;
    const char* problem;  // a part of the reason, "" when the picture is drawn
};

TEST(SpriteFile, RefusesPicturesThatKeepTheRasterizerBusy) {
    const std::string fullRect = R"(<rect width="100" height="100" fill="#123"/>)";
    // Three hundred of these cover only 0.12 of the picture, so they go past the limit on the
    // number of shapes without nearing the one on covering.
    const std::string smallRect = R"(<rect x="90" y="90" width="2" height="2" fill="#123"/>)";
    // A full circle with a stroke counts twice, so five make 10. A triangle counts its whole box,
    // so nine make 9. The rectangle turned by 10 degrees has a box about 116 wide, 1.34 pictures,
    // and five stay under 8. A lone dash length is also the gap: the circle's outline of 314.16
    // over 0.1 + 0.1 gives 1570 dashes, while the frame's outline, under 192 long, over 6 + 4
    // gives fewer than 20. A thousand and one points are 2002 numbers. The R"s( form is needed
    // where the text itself holds a bracket followed by a quote.
    const Case cases[] = {
        {"TooManyShapes", Svg(Times(300, smallRect)),
         "the picture has 300 shapes, more than the 256 a sprite may hold"},
        {"ManyShapesEachSmall", Svg(Times(250, smallRect)), ""},
        {"ShapesCoveringThePictureNineTimes", Svg(Times(9, fullRect)),
         "its shapes cover the picture 9 times over (strokes twice), more than the 8 a sprite may"},
        {"EightCoveringShapes", Svg(Times(8, fullRect)), ""},
        {"StrokesCountTwice", Svg(Times(5, R"(<circle cx="50" cy="50" r="50" fill="#123" stroke="#000"/>)")),
         "cover the picture 10 times over"},
        {"StrokeInheritedFromAGroup", Svg(R"(<g stroke="#000">)" + Times(5, fullRect) + "</g>"),
         "cover the picture 10 times over"},
        {"PathsCountTheBoxTheyReach", Svg(Times(9, R"(<path d="M0 0 L100 0 L100 100z" fill="#123"/>)")),
         "cover the picture 9 times over"},
        {"RelativePathsFollowTheirPoints",
         Svg(Times(100, R"(<path d="M90 90 l2 0 l0 2 h-2z" fill="#123"/>)")), ""},
        {"AScaledGroupCountsAsTheWholePicture",
         Svg(R"s(<g transform="scale(0.01)">)s" + Times(9, smallRect) + "</g>"), "cover the picture 9 times"},
        {"TurnedShapesCountTheirBox",
         Svg(Times(5, R"s(<rect width="100" height="100" fill="#123" transform="rotate(10 50 50)"/>)s")), ""},
        {"DashedPath", Svg(R"(<path d="M0 0 L100 100" stroke="#000" stroke-dasharray="0.001"/>)"),
         "a dashed outline (stroke-dasharray) on a <path>: dashes are drawn on rect, circle, ellipse and "
         "line only"},
        {"DashedGroup", Svg(R"(<g stroke-dasharray="1"><rect width="10" height="10" stroke="#000"/></g>)"),
         "a dashed outline (stroke-dasharray) on a <g>"},
        {"DashesInAStyle", Svg(R"(<polyline points="0,0 100,100" style="stroke:#000;stroke-dasharray:1"/>)"),
         "on a <polyline>"},
        {"CircleCutIntoThousandsOfDashes",
         Svg(R"(<circle cx="50" cy="50" r="50" fill="none" stroke="#000" stroke-dasharray="0.1"/>)"),
         "its outlines are cut into 1570 dashes, more than the 256 a sprite may hold"},
        {"APatternTooShortToCount",
         Svg(R"(<circle cx="50" cy="50" r="50" stroke="#000" stroke-dasharray="1e-320"/>)"),
         "dashes, more than the 256 a sprite may hold"},
        {"ADashedFrame",
         Svg(R"(<rect x="40" y="40" width="48" height="48" rx="4" stroke="#000" stroke-dasharray="6 4"/>)"),
         ""},
        {"PathNumbersPastTheLimit", Svg(R"(<polygon points=")" + Times(1001, "1,2 ") + R"(" fill="#123"/>)"),
         "the picture's paths hold 2002 numbers, more than the 2000 a sprite may hold"},
    };
    for (const Case& c : cases) {
        std::string problem = SpriteFile::Problem(c.svg);
        // Drawn pictures need their own branch: searching for an empty text succeeds in any
        // string, so a wrongly refused picture would pass the check below.
        if (std::string(c.problem).empty())
            EXPECT_EQ(problem, "") << c.name;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    }
}

TEST(SpriteFile, DrawsEveryShippedSpriteAndTheHeaviestPictureAllowed) {
    int files = 0;
    // Looks at the folder's own entries, not into folders inside it; a missing folder throws,
    // which fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TARROWBY_SOURCE_DIR) /
                                                                 "content/sprites")) {
        if (entry.path().extension() != ".svg")
            continue;
        ++files;
        EXPECT_EQ(SpriteFile::Problem(ReadText(entry.path())), "") << entry.path();
    }
    // Without this count, a folder with no sprites in it would pass, as the loop would have
    // checked nothing.
    EXPECT_GT(files, 50);
    // The benchmark and the quit checks use it as the slowest picture a sprite may be.
    EXPECT_EQ(SpriteFile::Problem(testsupport::HeaviestSprite()), "");
}

}  // namespace
