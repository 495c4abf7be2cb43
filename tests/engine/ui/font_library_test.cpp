// A font file that cannot be used is known at the start: the content's own gives way to the system's
// with a warning naming both, and a font with nothing to fall back on stops the start naming its path.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/ui/font_library.hpp"
#include "tests/support/run_game.hpp"
#include "tests/support/temp_content.hpp"

namespace {
// Used twice: its bytes are the raw material for the broken files, and its path is what the
// fallback warning must name, so both tests need this file on the machine.
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string SystemFontBytes() {
    std::ifstream in(kSystemFont, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct BrokenFont {
    const char* name;
    std::string bytes;
    // Expected straight after the path and a colon in the message, so the wording must match
    // exactly.
    const char* reason;
};

std::vector<BrokenFont> BrokenFonts() {
    std::string font = SystemFontBytes();
    // Both cuts keep the real font's opening bytes, so these files start like a font and fail only
    // further in: one after 100 bytes, the other after a third of the file.
    return {{"Empty", "", "the file is empty (0 bytes)"},
            {"CutShortInItsHeader", font.substr(0, 100), "not a font SDL_ttf can open"},
            {"CutShortInItsGlyphs", font.substr(0, font.size() / 3), ""},
            {"NotAFont", "<svg/>", "not a font SDL_ttf can open"}};
}
}  // namespace

TEST(FontLibrary, AContentFontThatCannotBeUsedGivesWayToTheSystemFontWithAWarningNamingBoth) {
    for (const BrokenFont& f : BrokenFonts()) {
        SCOPED_TRACE(f.name);
        testsupport::TempDir dir;
        testsupport::WriteLayers(dir);
        dir.Write("fonts/DejaVuSans.ttf", f.bytes);
        dir.Write("scenes/s.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
            "children": [{"name": "Label", "components": [{"type": "Text", "text": "Złoto"}]}]}]})");
        // The game ends by itself after one frame, which gives the test an exit code and the
        // complete stderr to read.
        testsupport::GameRun run = testsupport::RunGame(
            dir, "--headless --content " + dir.path() + " --scene s --exit-after-first-frame");
        // A bad content font is only worth a warning: the run must still succeed.
        EXPECT_EQ(run.code, 0) << run.err;
        std::string own = dir.path() + "/fonts/DejaVuSans.ttf";
        EXPECT_NE(run.err.find("cannot use the font " + own + ": " + f.reason), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(std::string("using ") + kSystemFont + " instead"), std::string::npos)
            << run.err;
    }
}

TEST(FontLibrary, AFontNamedThatCannotBeUsedStopsTheStartNamingItsPath) {
    for (const BrokenFont& f : BrokenFonts()) {
        SCOPED_TRACE(f.name);
        testsupport::TempDir dir;
        dir.Write("broken.ttf", f.bytes);
        std::string path = dir.path() + "/broken.ttf";
        try {
            // The constructor has to throw. If it returns, the next line records the failure, and
            // the loop goes on to the other files.
            engine::FontLibrary fonts(path);
            ADD_FAILURE() << "opened";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("cannot use the font " + path + ": " + f.reason),
                      std::string::npos)
                << e.what();
        }
    }
    // The counterpart to the loop: a constructor that threw for every path would pass all the
    // cases above, but not this one.
    engine::FontLibrary system(kSystemFont);
    EXPECT_NE(system.Get(20), nullptr) << "a whole font opens";
}
