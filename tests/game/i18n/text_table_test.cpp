// The text tables: the shipped ones give every key, a third language is one more file, and a table that
// cannot be used says why.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/content_error.hpp"
#include "engine/platform/device_language.hpp"
#include "engine/ui/text.hpp"
#include "game/i18n/text_table.hpp"
#include "game/i18n/texts.hpp"
#include "tests/game/hud/hud_test_support.hpp"
#include "tests/support/temp_content.hpp"

namespace {

using game::Texts;
using game::TextTable;

// A whole table whose every text is "<prefix><key>", with the placeholder kept where the game uses one.
std::string TableJson(const std::string& prefix, std::string_view leaveOut = "") {
    // The prefix and keys are pasted in without escaping, so a prefix must hold no quotes or
    // backslashes.
    std::string json = "{";
    for (std::string_view key : TextTable::Keys()) {
        if (key == leaveOut)
            continue;
        // The comma depends on what has been written, not on the loop position: a size of 1 means
        // only "{" is there, so the JSON stays valid even when the first key is left out.
        json += (json.size() > 1 ? ",\n\"" : "\n\"") + std::string(key) + "\": \"" + prefix +
                std::string(key) + (key == "shop.ladderPack" ? " {0}" : "") + "\"";
    }
    return json + "\n}";
}

// Turns a load into text that can be searched. A success gives "(loaded)", which matches none of
// the expected messages, and an exception of another type escapes and fails the test.
std::string ContentErrorOf(const std::string& folder, const std::string& language) {
    try {
        Texts::Load(folder, language);
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return "(loaded)";
}

// Load refuses a table that lacks a key, so getting through both loads already proves the shipped
// tables complete; the texts below show that each language got its own file.
TEST(TextTables, ShippedTablesGiveEveryKeyAndDiffer) {
    const std::string folder = std::string(TARROWBY_BUILD_CONTENT_DIR) + "/i18n";
    const TextTable pl = Texts::Load(folder, "pl");
    const TextTable en = Texts::Load(folder, "en");
    EXPECT_EQ(pl.Get("menu.options"), "OPCJE");
    EXPECT_EQ(en.Get("menu.options"), "OPTIONS");
    EXPECT_EQ(pl.Get("menu.moreGames"), "WIĘCEJ\nGIER");
    EXPECT_EQ(en.Format("shop.ladderPack", "20"), "Buy 20 pcs.");
}

// This rule maps a device code to a table name. "de" gives "en" here, although Load itself accepts
// other language names, as the next test shows.
TEST(TextTables, OnlyExactPlGetsPolishEveryOtherCodeEnglish) {
    EXPECT_EQ(TextTable::LanguageFor("pl"), "pl");
    for (const char* code : {"en", "PL", "pl-PL", "de", "", "Error"})
        EXPECT_EQ(TextTable::LanguageFor(code), "en") << '"' << code << '"';
}

TEST(TextTables, AThirdLanguageIsOneMoreFile) {
    testsupport::TempDir dir;
    dir.Write("xx.json", TableJson("xx:"));
    const TextTable xx = Texts::Load(dir.path(), "xx");
    for (std::string_view key : TextTable::Keys()) {
        // The ladder text carries the "{0}" placeholder, so it is checked through Format below,
        // where "7" takes the placeholder's place.
        if (key != "shop.ladderPack") {
            EXPECT_EQ(xx.Get(key), "xx:" + std::string(key));
        }
    }
    EXPECT_EQ(xx.Format("shop.ladderPack", "7"), "xx:shop.ladderPack 7");
}

TEST(TextTables, ATableThatCannotBeUsedSaysWhy) {
    testsupport::TempDir dir;
    // Only this one key is missing, so the message must name it.
    dir.Write("nokey.json", TableJson("", "mine.cannotDigHere"));
    dir.Write("broken.json", "{\"menu.start\": \"START\",\n  \"menu.quit\" \"QUIT\"}");
    dir.Write("list.json", "[\"START\"]");
    std::string notText = TableJson("");
    // Replacing zero characters inserts the entry in front of "menu.quit". That key must be in
    // Keys(), or find gives npos and replace throws. The required texts all stay, so the number is
    // the only thing to refuse.
    notText.replace(notText.find("\"menu.quit\""), 0, "\"menu.extra\": 3,\n");
    dir.Write("number.json", notText);
    const struct {
        const char* language;
        const char* says;
    } cases[] = {
        {"nokey", "nokey.json: no text for 'mine.cannotDigHere'"},
        {"broken", "broken.json: not a text table"},
        {"broken", "line 2"},
        {"list", "list.json: a text table is an object of key to text, got array"},
        {"number", "the text of 'menu.extra' is a number, not a text"},
        {"missing", "missing.json: the text table cannot be read"},
        {"../xx", "a language is a code of small letters"},
    };
    // The match is on a part of the message, so "broken" can appear twice to check two parts of
    // one error. No file is written for "../xx"; it must be refused for its form and not reported
    // as unreadable.
    for (const auto& c : cases)
        EXPECT_NE(ContentErrorOf(dir.path(), c.language).find(c.says), std::string::npos)
            << c.language << ": " << ContentErrorOf(dir.path(), c.language);
}

// In a running game the device language picks the table of the content folder.
struct TextsInAGame : hudtest::EngineTest {
    // The engine goes first, then the language override that it ran under.
    void TearDown() override {
        EngineTest::TearDown();
        engine::platform::ClearDeviceLanguageOverride();
    }
};

TEST_F(TextsInAGame, TheDeviceLanguagePicksTheTableAndABrokenTableShowsKeys) {
    const struct {
        const char* device;
        const char* table;  // what content/i18n/LANG.json holds, or null for the shipped one
        const char* shown;
    } cases[] = {
        {"pl", nullptr, "WYJŚCIE"},
        {"de", nullptr, "QUIT"},
        {"pl", "{\"menu.quit\": \"only one\"}", "menu.quit"},
    };
    // The cases share one folder and a written pl.json stays there, so the case with its own table
    // must come after the "pl" case that uses the shipped one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        if (c.table)
            dir.Write("i18n/pl.json", c.table);
        engine::platform::SetDeviceLanguageOverride(c.device);
        // Load builds a new engine each time, so the table and language set just above are the
        // ones in use.
        Load(R"([{"name": "L", "components": [{"type": "Text"}, {"type": "Quit"}]}])");
        Frames(1);
        auto* text = On<engine::Text>("L");
        ASSERT_NE(text, nullptr);
        // In the last case the file does hold a text for "menu.quit", but it lacks the other keys.
        // The table is refused as a whole, so the label shows its key and not "only one".
        EXPECT_EQ(text->text, c.shown);
    }
}

}  // namespace
