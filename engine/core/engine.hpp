#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/content_library.hpp"
#include "engine/core/coroutine_scheduler.hpp"
#include "engine/core/engine_module.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"

namespace engine {

class Store;

/// Everything one run of the engine needs: clock, random source, content, the active scene, routines,
/// the store and the modules that join the frame. One engine is current at a time; the static calls of
/// Time, Random, SceneManager and PlayerPrefs go to it.
class Engine {
public:
    struct Options {
        std::string contentDir;           ///< the content root; empty: the installed content/
        std::string dataDir;              ///< folder of prefs.db; empty: keep the store in memory
        std::optional<uint64_t> seed;     ///< random seed; none: seeded from the device
        bool persistentStore = true;      ///< false: in-memory store even with a data folder
    };

    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine the static calls go to (the most recently created one still alive).
    static Engine* Current();
    /// The content folder a run uses by default: `content/` beside the executable, else the build's.
    static std::string DefaultContentDir();

    /// Runs one frame of `unscaledDeltaTime` seconds (the frame order in the architecture notes).
    void Frame(float unscaledDeltaTime);
    /// Loads a scene at once (outside a frame), replacing the current one; false when it cannot load.
    bool LoadSceneNow(const std::string& name);
    /// Asks for a scene load at the start of the next frame.
    void RequestSceneLoad(std::string name) { pendingScene_ = std::move(name); }
    /// Flushes the store (quit, app in the background).
    void FlushStore();

    Scene* activeScene() const { return scene_.get(); }
    TimeState& time() { return time_; }
    RandomState& random() { return random_; }
    ContentLibrary& content() { return *content_; }
    CoroutineScheduler& routines() { return routines_; }
    Store& store() { return *store_; }
    const Options& options() const { return options_; }
    Scene& staging() { return *staging_; }

    void AddModule(EngineModule* module) { modules_.push_back(module); }
    void RemoveModule(EngineModule* module);
    const std::vector<EngineModule*>& modules() const { return modules_; }
    /// A scene load that failed since the last call, for the run's exit status.
    bool TakeLoadFailure() { bool f = loadFailed_; loadFailed_ = false; return f; }

private:
    void ApplyPendingSceneLoad();
    void RunFixedSteps();

    Options options_;
    Engine* previous_ = nullptr;
    TimeState time_;
    RandomState random_;
    std::unique_ptr<ContentLibrary> content_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Scene> staging_;
    std::unique_ptr<Scene> scene_;
    std::optional<std::string> pendingScene_;
    CoroutineScheduler routines_;
    std::vector<EngineModule*> modules_;
    bool loadFailed_ = false;
};

/// Scene changes by name, taking effect at the start of the next frame.
class SceneManager {
public:
    /// Loads content/scenes/NAME.json at the start of the next frame. An unknown or broken scene leaves
    /// the current one running and logs one line.
    static void LoadScene(const std::string& name);
    /// The scene that is running now.
    static Scene& GetActiveScene();
};

}  // namespace engine
