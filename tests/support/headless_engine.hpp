#pragma once
#include <memory>
#include <string>

#include "engine/runtime/engine.hpp"
#include "engine/window/window.hpp"

namespace testsupport {

/// An engine over `contentDir` (seed 1) drawing into a headless 1280x720 window. Keep the window
/// declared after the engine, so that it goes first, as the game's own shutdown does.
inline void StartHeadless(const std::string& contentDir, std::unique_ptr<engine::Engine>& engine,
                          std::unique_ptr<engine::Window>& window) {
    engine::Engine::Options o;
    o.contentDir = contentDir;
    o.seed = 1;
    engine = std::make_unique<engine::Engine>(o);
    window = engine::Window::Create({.headless = true});
    engine->AddModule(window.get());
}

}  // namespace testsupport
