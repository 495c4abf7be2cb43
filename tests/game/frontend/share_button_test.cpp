// The share button on the desktop: the recommendation in the device's language goes to the
// clipboard, and a pop-up over the menu says so; when the clipboard refuses, nothing is shown.
#include "game/frontend/share_button.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/device_language.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/hud/floating_text.hpp"
#include "tests/game/hud/hud_test_support.hpp"

namespace {

constexpr engine::Color kGreen{0, 1, 0, 1};

// The click reaches `ShareButton.Share` through the `onClick` binding, as in a real scene, so the
// tests also cover the operation's name. The canvas is where the pop-ups are looked for
// afterwards.
constexpr const char* kMenu = R"([
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}]},
    {"name": "SharePopupAnchor", "position": [0, 1, 0]},
    {"name": "ShareButton", "layer": "UI", "components": [
        {"type": "ShareButton", "canvas": "Canvas", "popupAnchor": "SharePopupAnchor"},
        {"type": "Button", "onClick": [{"target": "ShareButton", "call": "ShareButton.Share"}]}]}
])";

struct ShareButtonTest : hudtest::EngineTest {
    void SetUp() override {
        hudtest::EngineTest::SetUp();
        // A one-second fade from opaque to clear. The prefab's Animator refers to it by the file's
        // name, `fade`, so the two must be renamed together.
        dir.Write("animations/fade.json", R"({"clips": [{"name": "fade", "length": 1,
            "alpha": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}],
            "states": [{"name": "Popup", "clips": ["fade"]}]})");
        dir.Write("prefabs/PopupTextParent.json",
                  R"({"name": "PopupTextParent", "layer": "UI", "components": [
            {"type": "Text", "alignment": "MiddleCenter"},
            {"type": "Animator", "controller": "fade"},
            {"type": "FloatingText", "anim": "PopupTextParent"}]})");
    }
    // The language override and SDL's video subsystem belong to the process, not to the fixture,
    // so they would leak into the next test. The check is needed because one test never starts
    // video.
    void TearDown() override {
        engine::platform::ClearDeviceLanguageOverride();
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        hudtest::EngineTest::TearDown();
    }

    // SDL's clipboard works only with the video subsystem running, and the offscreen driver lets
    // that start without a display. The known text "before" is put there first, so an untouched
    // clipboard cannot pass for a copied recommendation.
    static void StartClipboard() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(SDL_SetClipboardText("before"), 0);
    }
    // SDL hands over a buffer that the caller must release with `SDL_free`, so the text is copied
    // into a string first. A null result becomes an empty string.
    static std::string Clipboard() {
        char* held = SDL_GetClipboardText();
        std::string text = held != nullptr ? held : "";
        SDL_free(held);
        return text;
    }
    /// Clicks the scene's share button, which runs the calls bound to it in the scene.
    void Press() {
        auto* button = On<engine::Button>("ShareButton");
        ASSERT_NE(button, nullptr);
        button->Click();
    }
    /// The texts of the live pop-ups under the canvas.
    std::vector<engine::Text*> Popups() {
        std::vector<engine::Text*> out;
        // A destroyed object can still be listed among the children, so those are skipped. The
        // `FloatingText` check leaves out whatever else hangs under the canvas.
        for (engine::GameObject* c : engine->activeScene()->Find("Canvas")->transform().children())
            if (!c->isDestroyed() && c->GetComponent<game::FloatingText>())
                out.push_back(c->GetComponent<engine::Text>());
        return out;
    }
};

TEST_F(ShareButtonTest, CopiesTheRecommendationInTheDevicesLanguageAndSaysSo) {
    // The last case is a language that is neither Polish nor English: it gets the English text and
    // notice.
    const struct {
        const char* language;
        const char* text;
        const char* notice;
    } cases[] = {
        {"pl",
         "Polecam Ci tę grę Tarrowby na "
         "Androida:\nhttps://play.google.com/store/apps/details?id=pl.tarrowby.game",
         "Skopiowano do schowka"},
        {"en",
         "I recommend you Tarrowby game for "
         "Android:\nhttps://play.google.com/store/apps/details?id=pl.tarrowby.game",
         "Copied to the clipboard"},
        {"Error",
         "I recommend you Tarrowby game for "
         "Android:\nhttps://play.google.com/store/apps/details?id=pl.tarrowby.game",
         "Copied to the clipboard"},
    };
    StartClipboard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        engine::platform::SetDeviceLanguageOverride(c.language);
        // Each round loads the scene afresh, so pop-ups of the previous language are gone and
        // exactly one is expected after the press.
        Load(kMenu);
        Frames(1);
        ASSERT_TRUE(Popups().empty());
        Press();
        EXPECT_EQ(Clipboard(), c.text);
        // No frame runs between the press and this check: the pop-up, its text and its colour must
        // be in place as soon as the click returns.
        const std::vector<engine::Text*> popups = Popups();
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0]->text, c.notice);
        EXPECT_EQ(popups[0]->color, kGreen);
    }
}

TEST_F(ShareButtonTest, TheLanguageIsAskedAtEachPress) {
    StartClipboard();
    engine::platform::SetDeviceLanguageOverride("en");
    Load(kMenu);
    Frames(1);
    // The language changes after the scene has started, so a button that had remembered "en" from
    // its start would copy the English text.
    engine::platform::SetDeviceLanguageOverride("pl");
    Press();
    // `rfind` with position 0 can match only at the start of the text, so this checks that the
    // clipboard begins with the Polish line and ignores the link after it.
    EXPECT_EQ(Clipboard().rfind("Polecam Ci tę grę Tarrowby na Androida:\n", 0), 0u) << Clipboard();
}

TEST_F(ShareButtonTest, WhenTheClipboardRefusesNothingIsShown) {
    // With no video subsystem SDL refuses to set the clipboard, and that is the refusal tested
    // here. If an earlier test had left video running, the copy would succeed and the test would
    // prove nothing.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    Load(kMenu);
    Frames(1);
    Press();
    EXPECT_TRUE(Popups().empty());
}

}  // namespace
