// The headless window: the demo scene drawn to a PNG of the window's size with the expected colours.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "engine/input/input.hpp"
#include "engine/input/input_module.hpp"
#include "engine/render/screen.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/store.hpp"
#include "engine/ui/demo_controller.hpp"
#include "engine/window/window.hpp"
#include "tests/support/temp_content.hpp"

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(SDL_Surface* s, int x, int yFromBottom) {
    int y = s->h - 1 - yFromBottom;
    Uint32 v = 0;
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    std::memcpy(&v, p, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r, g, b};
}

bool Near(Rgb a, Rgb b, int tol = 6) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

}  // namespace

TEST(Window, DemoSceneScreenshotIsTheWholeWindowWithItsColours) {
    testsupport::TempDir out;
    Engine::Options o;
    o.contentDir = TARROWBY_BUILD_CONTENT_DIR;
    o.seed = 1;
    Engine engine(o);
    auto window = Window::Create({.headless = true});
    InputModule input;
    engine.AddModule(window.get());
    engine.AddModule(&input);
    ASSERT_TRUE(engine.LoadSceneNow("engine_demo"));
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    engine.Frame(0.02f);
    EXPECT_EQ(window->framesPresented(), 1u);

    std::string path = out.path() + "/demo.png";
    ASSERT_TRUE(window->SaveScreenshot(path));
    if (const char* keep = std::getenv("TARROWBY_KEEP_SCREENSHOT"))
        std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, 1280);
    EXPECT_EQ(shot->h, 720);
    // Sky (the camera's background) in the free top-left area, the panel's plain colour in its free
    // middle, and sprites drawn over the sky where the blocks stand.
    EXPECT_TRUE(Near(PixelAt(shot, 20, 500), {0x5a, 0x86, 0xb0}));
    EXPECT_TRUE(Near(PixelAt(shot, 1240 - 20, 105), {0x3b, 0x24, 0x14}));
    Rgb block = PixelAt(shot, 640 + static_cast<int>(-4.0f * 72.0f), 360 + static_cast<int>(-2.5f * 72.0f));
    EXPECT_FALSE(Near(block, {0x5a, 0x86, 0xb0}, 20));
    SDL_FreeSurface(shot);
}

namespace {
std::vector<uint32_t> ReadBack(const Window& w) {
    std::vector<uint32_t> px(static_cast<size_t>(w.width()) * static_cast<size_t>(w.height()));
    SDL_RenderReadPixels(w.renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w.width() * 4);
    return px;
}
}  // namespace

// A frame that looks like the one on the screen is not drawn again, and a frame that differs only in a
// few places (the drifting clouds) redraws only those: the picture must still be exactly the full one.
TEST(Window, StillFramesAreNotDrawnAgainAndPartlyDrawnFramesMatchAFullDrawing) {
    testsupport::TempDir data;
    Engine::Options o;
    o.contentDir = TARROWBY_BUILD_CONTENT_DIR;
    o.dataDir = data.path();
    o.seed = 3;
    Engine engine(o);
    auto window = Window::Create({.headless = true});
    InputModule input;
    engine.AddModule(window.get());
    engine.AddModule(&input);
    ASSERT_TRUE(engine.LoadSceneNow("01_mine1"));

    // A first start shows the tutorial with the game stopped: after the first frames nothing changes.
    for (int i = 0; i < 40; ++i)
        engine.Frame(1.0f / 60.0f);
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    uint64_t presented = window->framesPresented();
    for (int i = 0; i < 60; ++i)
        engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(window->framesPresented(), presented) << "a still picture is presented once";

    // Running again: the clouds drift. Every presented picture equals a full drawing of that frame.
    engine::Time::SetTimeScale(1.0f);
    int compared = 0;
    for (int i = 0; i < 240; ++i) {
        uint64_t before = window->framesPresented();
        engine.Frame(1.0f / 60.0f);
        if (i % 20 != 19 || window->framesPresented() == before)
            continue;
        std::vector<uint32_t> shown = ReadBack(*window);
        window->DrawFrame(engine.activeScene());
        std::vector<uint32_t> full = ReadBack(*window);
        size_t differing = 0, first = 0;
        for (size_t k = 0; k < shown.size(); ++k)
            if (shown[k] != full[k] && differing++ == 0)
                first = k;
        ASSERT_EQ(differing, 0u) << "frame " << i << ": first at x " << first % 1280 << ", y "
                                 << first / 1280;
        ++compared;
    }
    EXPECT_GE(compared, 6);
    EXPECT_GT(window->framesPresented(), presented + 60) << "moving clouds are drawn";
}

// A store that cannot write (here another program holds the file's write lock, as a full disk would
// refuse the write) is shown on the screen itself, over everything, until saving works again.
TEST(Window, ProgressThatCannotBeSavedIsShownOnTheScreenUntilItIsSaved) {
    testsupport::TempDir data;
    Engine::Options o;
    o.contentDir = TARROWBY_BUILD_CONTENT_DIR;
    o.dataDir = data.path();
    o.seed = 1;
    Engine engine(o);
    auto window = Window::Create({.headless = true});
    engine.AddModule(window.get());
    ASSERT_TRUE(engine.LoadSceneNow("engine_demo"));
    const Rgb sky{0x5a, 0x86, 0xb0};
    auto corner = [&] {
        std::vector<uint32_t> px = ReadBack(*window);
        const auto* p = reinterpret_cast<const Uint8*>(&px[static_cast<size_t>(window->width()) * 4 + 4]);
        return Rgb{p[0], p[1], p[2]};
    };
    engine.Frame(0.02f);
    ASSERT_TRUE(Near(corner(), sky)) << "the demo's top-left corner is sky";

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data.path() + "/prefs.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    testing::internal::CaptureStderr();
    PlayerPrefs::SetInt("diamonds", 4);
    engine.Frame(0.02f);  // drawn, then the flush fails
    engine.Frame(0.02f);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(engine.store().savingFails()) << err;
    EXPECT_FALSE(Near(corner(), sky, 40)) << "no warning over the corner while saving fails";

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    testing::internal::CaptureStderr();
    engine.Frame(0.02f);  // the flush works again
    engine.Frame(0.02f);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(engine.store().savingFails());
    EXPECT_TRUE(Near(corner(), sky)) << "the warning stays after the progress was saved";
}
