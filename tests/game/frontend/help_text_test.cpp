// Tutorial page texts: chosen by the device language when each page starts.
#include "game/frontend/help_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/device_language.hpp"
#include "engine/ui/text.hpp"
#include "tests/game/hud/hud_test_support.hpp"

namespace {
// Page 1 is compared whole with this string. Adjacent literals join without a separator, so the
// places where the source lines break add nothing to the text, while each space and \n inside the
// quotes counts.
const std::string kPolish1 =
    "Witaj na Dzikim Zachodzie!\n\nZanim rozpoczniesz swoją przygodę przeczytaj kilka zdań o tym co Cię "
    "czeka "
    "i jak poruszać się po tym świecie.\n\nTen samouczek możesz ponownie włączyć w 'Opcjach' na stronie "
    "głównej";
const std::string kEnglish1 =
    "Welcome to the Wild West!\n\nBefore you start your adventure, read a few words about what is waiting "
    "for "
    "you and how to get around this world.\n\nYou can re-enable this tutorial in 'Options' on the main page";
// Ends with the address the page shows when its scene gives no feedbackAddress.
const std::string kPolish5 =
    "Jeżeli zauważysz błędy lub masz sugestię / pomysł odnośnie gry napisz do mnie:\nfeedback@tarrowby.games";
const std::string kEnglish5 =
    "If you see errors or have a suggestion / idea about the game, write to me:\nfeedback@tarrowby.games";

struct HelpTextTest : hudtest::EngineTest {
    void TearDown() override {
        // The language override is set through free functions and would outlive this test's scene,
        // so it is dropped here before the next test runs.
        engine::platform::ClearDeviceLanguageOverride();
        EngineTest::TearDown();
    }
    /// Loads one label per page number in `pages` (objects "P<n>") and runs their start.
    void LoadPages(std::initializer_list<int> pages) {
        // Each object is written with a trailing comma, and the last comma is then overwritten by
        // the closing bracket: {1, 2} gives "[{P1},{P2}," and then "[{P1},{P2}]". The list must
        // name at least one page, or the opening bracket itself would be overwritten.
        std::string objects = "[";
        for (int p : pages)
            objects +=
                R"({"name": "P)" + std::to_string(p) +
                R"(", "components": [{"type": "Text", "text": "scene"}, {"type": "HelpText", "pageNumber": )" +
                std::to_string(p) + "}]},";
        objects.back() = ']';
        Load(objects);
        // The labels hold "scene" until HelpText starts in this frame, so a page that was never
        // filled in is told apart from one set to an empty text.
        Frames(1);
    }
    std::string Page(int p) { return On<engine::Text>("P" + std::to_string(p))->text; }
};
}  // namespace

TEST_F(HelpTextTest, PolishDeviceGetsPolishPagesAndEveryOtherAnswerEnglish) {
    struct Case {
        const char* language;  // nullptr: no override, the desktop platform answers "Error"
        bool polish;
    };
    // "PL" expects English: the language code is matched with its case.
    for (Case c : {Case{"pl", true}, Case{"en", false}, Case{"de", false}, Case{"PL", false}, Case{"", false},
                   Case{nullptr, false}}) {
        SCOPED_TRACE(c.language ? c.language : "(platform)");
        // The override carries over from one case to the next, so the nullptr case has to clear
        // it. Either way it is settled before LoadPages, because the pages pick their language as
        // they start.
        if (c.language)
            engine::platform::SetDeviceLanguageOverride(c.language);
        else
            engine::platform::ClearDeviceLanguageOverride();
        LoadPages({1, 2, 3, 4, 5});
        EXPECT_EQ(Page(1), c.polish ? kPolish1 : kEnglish1);
        EXPECT_EQ(Page(5), c.polish ? kPolish5 : kEnglish5);
        // rfind with position 0 can match only at the very beginning, so a result of 0 means
        // "starts with"; otherwise it gives npos.
        EXPECT_EQ(Page(2).rfind(c.polish ? "Twoim zadaniem jest wykopać" : "Your task is to dig", 0), 0u);
        EXPECT_EQ(Page(3).rfind(c.polish ? "Aby kopać potrzebujesz energii" : "To dig, you need energy", 0),
                  0u);
        EXPECT_EQ(
            Page(4).rfind(
                c.polish ? "Na powierzchni znajdziesz:\nBank" : "On the surface you will find:\nThe bank", 0),
            0u);
    }
}

TEST_F(HelpTextTest, PagesKeepTheTextChosenAtTheirStart) {
    engine::platform::SetDeviceLanguageOverride("pl");
    LoadPages({1});
    // The switch comes after the page has started; a page that read the language again in any of
    // the next three frames would turn English and fail.
    engine::platform::SetDeviceLanguageOverride("en");
    Frames(3);
    EXPECT_EQ(Page(1), kPolish1);
}

TEST_F(HelpTextTest, PageNumbersOutsideOneToFiveGiveAnEmptyText) {
    LoadPages({0, 6, -1});
    for (int p : {0, 6, -1})
        EXPECT_EQ(Page(p), "") << p;
}

TEST_F(HelpTextTest, TheFeedbackAddressIsASettingOfTheScene) {
    // LoadPages has no way to pass an address, so the scene is written out here. With no override
    // set, the English wording is expected.
    Load(R"([{"name": "P5", "components": [{"type": "Text"},
        {"type": "HelpText", "pageNumber": 5, "feedbackAddress": "gracze@example.org"}]}])");
    Frames(1);
    EXPECT_EQ(
        Page(5),
        "If you see errors or have a suggestion / idea about the game, write to me:\ngracze@example.org");
}

// Page 2 once read "Dotnij", which is no Polish word; the tap instruction is "Dotknij" (tap).
TEST_F(HelpTextTest, PageTwoTellsThePlayerToTapInBothLanguages) {
    struct Case {
        const char* language;
        const char* instruction;
    };
    for (Case c : {Case{"pl",
                        "\n\nDotknij miejsca na ekranie, do którego chcesz się udać a ja spróbuję "
                        "znaleźć najlepszą drogę!"},
                   Case{"en",
                        "\n\nTap the place on the screen you want to go to and I will try to find the "
                        "best path!"}}) {
        SCOPED_TRACE(c.language);
        engine::platform::SetDeviceLanguageOverride(c.language);
        LoadPages({2});
        const std::string page = Page(2);
        // Stops the test on a page shorter than the instruction, where the unsigned subtraction
        // below would wrap round and substr would throw.
        ASSERT_GE(page.size(), std::string(c.instruction).size());
        EXPECT_EQ(page.substr(page.size() - std::string(c.instruction).size()), c.instruction);
        EXPECT_EQ(page.find("Dotnij"), std::string::npos);
    }
}
