// A window closed while a frame has many large pictures to rasterize ends the game without drawing
// them: the close is read between pictures, not only once the frame is done.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/render/sprite_cache.hpp"
#include "tests/engine/render/headless_scene.hpp"
#include "tests/support/read_text.hpp"

namespace {

using SpriteCacheQuit = testsupport::HeadlessScene;

TEST_F(SpriteCacheQuit, AClosedWindowStopsTheRasterizingOfAFrame) {
    // Thirty of the heaviest pictures a sprite may be, each drawn 4096 pixels wide: over a second each.
    const std::string heaviest = testsupport::HeaviestSprite();
    ASSERT_FALSE(heaviest.empty());
    std::vector<std::pair<std::string, std::string>> sprites;
    std::string objects = R"({"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
                              "components": [{"type": "Camera", "orthographicSize": 5}]})";
    for (int i = 0; i < 30; ++i) {
        std::string name = "p" + std::to_string(i);
        sprites.emplace_back(name, heaviest);
        objects += R"(, {"name": ")" + name + R"(", "components": [{"type": "SpriteRenderer", "sprite": ")" +
                   name + R"(", "size": [60, 60], "sortingOrder": )" + std::to_string(i) + "}]}";
    }
    Open(sprites, R"({"objects": [)" + objects + "]}");

    // The player closes the window as the frame starts drawing.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    window->DrawFrame(engine->activeScene());
    EXPECT_EQ(window->sprites().rasterizations(), 0u) << "pictures were drawn after the window closed";
    EXPECT_EQ(window->sprites().textureCount(), 0u);

    // The frame loop reads the close at the next frame; the pictures are not taken for broken ones.
    engine->Frame(0.02f);
    EXPECT_TRUE(window->quitRequested());
    SDL_FlushEvent(SDL_QUIT);
    EXPECT_NE(window->sprites().Get("p0", 64, 64), nullptr)
        << "a picture skipped while closing is drawn later";
}

}  // namespace
