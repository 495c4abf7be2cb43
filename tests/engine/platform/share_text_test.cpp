// The desktop's share: no share sheet, so the text goes to the clipboard, which SDL keeps once its
// video subsystem runs (the offscreen driver of headless runs included).
#include "engine/platform/share_text.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using engine::platform::ShareOutcome;
using engine::platform::ShareText;

std::string Clipboard() {
    char* held = SDL_GetClipboardText();
    std::string text = held != nullptr ? held : "";
    SDL_free(held);
    return text;
}

TEST(ShareText, OnTheDesktopPutsTheWholeTextOnTheClipboard) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    for (const char* text :
         {"Polecam Ci tę grę:\nhttps://example.org/a", "I recommend:\nhttps://example.org/b", ""}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ShareText("Share", text), ShareOutcome::kCopiedToClipboard);
        EXPECT_EQ(Clipboard(), text);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(ShareText, WithoutAClipboardNothingIsShared) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "this test needs the video subsystem down";
    EXPECT_EQ(ShareText("Share", "I recommend:\nhttps://example.org/b"), ShareOutcome::kNotShared);
}

}  // namespace
