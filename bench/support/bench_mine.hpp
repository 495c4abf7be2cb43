#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/input/input_module.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/window/window.hpp"
#include "game/state/prefs_manager.hpp"

namespace benchsupport {

/// Quiets the log before a benchmark's mine opens (a base listed before `BenchMine`).
struct Quiet {
    Quiet() { engine::Log::SetQuiet(true); }
};

/// A mine as the benchmarks open it: the built content, a data folder of its own under the temp folder
/// (emptied before and removed after), a fixed seed, the tutorial marked as seen so that no window holds
/// the clock, input, and the headless window when the benchmark draws.
struct BenchMine {
    struct Options {
        /// Names the data folder; each benchmark file has its own.
        std::string dataName;
        std::string scene = "01_mine1";
        uint64_t seed = 5;
        bool window = false;
        /// The window keeps the still sprites in chunk textures.
        bool chunks = true;
    };

    std::string dataDir;
    std::unique_ptr<engine::Engine> engine;
    engine::InputModule input;
    std::unique_ptr<engine::Window> window;

    explicit BenchMine(const Options& options) {
        dataDir = (std::filesystem::temp_directory_path() / options.dataName).string();
        std::filesystem::remove_all(dataDir);
        engine::Engine::Options o;
        o.contentDir = TARROWBY_BUILD_CONTENT_DIR;
        o.dataDir = dataDir;
        o.seed = options.seed;
        engine = std::make_unique<engine::Engine>(o);
        game::PrefsManager::SetHelpDone(1);
        if (options.window) {
            window = engine::Window::Create({.headless = true});
            window->chunks().SetEnabled(options.chunks);
            engine->AddModule(window.get());
        }
        engine->AddModule(&input);
        engine->LoadSceneNow(options.scene);
    }
    ~BenchMine() {
        engine.reset();
        window.reset();
        std::filesystem::remove_all(dataDir);
    }
    BenchMine(const BenchMine&) = delete;
    BenchMine& operator=(const BenchMine&) = delete;
};

}  // namespace benchsupport
