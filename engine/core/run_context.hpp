#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/coroutine_scheduler.hpp"
#include "engine/core/random.hpp"
#include "engine/core/service_slots.hpp"
#include "engine/core/time.hpp"

namespace engine {

class ContentLibrary;
class Scene;

/// Engine state was asked for while no engine is running.
class NoEngineError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

/// Everything that lives for one run of the engine: the clock, the random source, the content, the
/// scenes, the routines, and the services that modules and the game keep for the run (the input queue,
/// the screen size, the sound voices, the store, the game's run state). The engine is one; while it lives
/// it is current, and the static calls (Time, Random, Input, Screen, PlayerPrefs, the game's Manager) go
/// to it. A run made while another lives hides it until it ends.
class RunContext {
  public:
    explicit RunContext(std::string contentDir);
    virtual ~RunContext();
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    /// The run the static calls go to; throws NoEngineError when no engine is running.
    static RunContext& Current();
    /// Whether an engine is running.
    static bool Exists();

    TimeState& time() { return time_; }
    RandomState& random() { return random_; }
    ContentLibrary& content() { return *content_; }
    CoroutineScheduler& routines() { return routines_; }
    /// The scene that is running, or nullptr before the first load.
    Scene* activeScene() const { return scene_.get(); }
    /// The scene that templates are built in before they are copied.
    Scene& staging() { return *staging_; }

    /// The run's service of type T, made with T's default constructor on first use and destroyed when
    /// the run ends (after its scenes).
    template <class T>
    T& Service() {
        return services_.Get<T>();
    }
    /// The run's service of type T, or nullptr when it has none yet.
    template <class T>
    T* FindService() const {
        return services_.Find<T>();
    }
    /// Hands the run a service made elsewhere (one that needs constructor arguments).
    template <class T>
    T& ProvideService(std::unique_ptr<T> service) {
        return services_.Put(std::move(service));
    }

  protected:
    /// Makes `next` the running scene; the old one is destroyed after its survivors moved over.
    void ReplaceScene(std::unique_ptr<Scene> next);
    /// Destroys the scenes (the services stay until the run itself ends).
    void DestroyScenes();

  private:
    // Declared first so that they are destroyed last: scene objects reach services as they go.
    ServiceSlots services_;
    RunContext* previous_ = nullptr;
    TimeState time_;
    RandomState random_;
    CoroutineScheduler routines_;
    std::unique_ptr<ContentLibrary> content_;
    std::unique_ptr<Scene> staging_;
    std::unique_ptr<Scene> scene_;
};

}  // namespace engine
