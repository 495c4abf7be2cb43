#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/content_library.hpp"
#include "engine/core/engine_module.hpp"
#include "engine/core/run_context.hpp"
#include "engine/core/scene.hpp"

namespace engine {

class Store;
class PhysicsModule;
class StoreModule;

/// One run of the engine: the run's state (clock, random source, content, scenes, routines, services)
/// and the frame loop that joins the modules in the frame order written in engine/README.md. The physics
/// step and the store are built-in modules; the window, input and audio are added by the application.
class Engine : public RunContext {
  public:
    struct Options {
        std::string contentDir;        ///< the content root; empty: the installed content/
        std::string dataDir;           ///< folder of prefs.db; empty: keep the store in memory
        std::optional<uint64_t> seed;  ///< random seed; none: seeded from the device
        bool persistentStore = true;   ///< false: in-memory store even with a data folder
    };

    explicit Engine(Options options);
    ~Engine() override;

    /// The engine that is running; throws NoEngineError when there is none.
    static Engine& Current();
    /// The content folder a run uses by default: `content/` beside the executable, else the build's.
    static std::string DefaultContentDir();

    /// Runs one frame of `unscaledDeltaTime` seconds.
    void Frame(float unscaledDeltaTime);
    /// Loads a scene at once (outside a frame), replacing the current one; false when it cannot load.
    bool LoadSceneNow(const std::string& name);
    /// Asks for a scene load at the start of the next frame.
    void RequestSceneLoad(std::string name) { pendingScene_ = std::move(name); }
    /// Writes the store's changed keys to disk now.
    void FlushStore();

    Store& store();
    const Options& options() const { return options_; }

    void AddModule(EngineModule* module) { modules_.push_back(module); }
    void RemoveModule(EngineModule* module);
    const std::vector<EngineModule*>& modules() const { return modules_; }
    /// Whether step 7 of a frame draws (true by default). Off, every other step still runs (physics,
    /// routines, UI layout and taps) and nothing is drawn or presented.
    void SetRendering(bool on) { rendering_ = on; }
    bool rendering() const { return rendering_; }
    /// A scene load that failed since the last call, for the run's exit status.
    bool TakeLoadFailure() {
        bool f = loadFailed_;
        loadFailed_ = false;
        return f;
    }

  private:
    void ApplyPendingSceneLoad();
    void RunFixedSteps();

    Options options_;
    std::unique_ptr<PhysicsModule> physics_;
    std::unique_ptr<StoreModule> storeModule_;
    std::optional<std::string> pendingScene_;
    std::vector<EngineModule*> modules_;
    bool loadFailed_ = false;
    bool rendering_ = true;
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
