#pragma once
// A headless window over a content folder of the test's own: the engine's layers, a few sprites and one
// scene, loaded through the real engine.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/engine.hpp"
#include "engine/window/window.hpp"
#include "tests/support/headless_engine.hpp"
#include "tests/support/temp_content.hpp"

namespace testsupport {

/// Left half red, right half blue: shows mirroring and turns.
inline constexpr const char* kSplitSprite =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
       <rect x="0" y="0" width="32" height="64" fill="#ff0000"/><rect x="32" y="0" width="32" height="64" fill="#0000ff"/></svg>)";

/// The window's pixels as drawn now, RGBA, row by row from the top.
inline std::vector<uint32_t> ReadBack(const engine::Window& w) {
    std::vector<uint32_t> px(static_cast<size_t>(w.width()) * static_cast<size_t>(w.height()));
    EXPECT_EQ(SDL_RenderReadPixels(w.renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w.width() * 4),
              0);
    return px;
}

struct HeadlessScene : ::testing::Test {
    TempDir dir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::Window> window;

    /// Writes the sprites (name, SVG) and the scene file `scene` as "s", starts the engine with a
    /// headless 1280x720 window and loads the scene.
    void Open(const std::vector<std::pair<std::string, std::string>>& sprites, const std::string& scene) {
        WriteLayers(dir);
        for (const auto& [name, svg] : sprites)
            dir.Write("sprites/" + name + ".svg", svg);
        dir.Write("scenes/s.json", scene);
        StartHeadless(dir.path(), engine, window);
        ASSERT_TRUE(engine->LoadSceneNow("s"));
    }
};

}  // namespace testsupport
