/*
 * Sets up one run from its options and drives it frame by frame. The constructor settles the
 * content folder, random seed and store, then registers the built-in modules; Frame advances the
 * shared TimeState and walks the modules and the active scene in a fixed order. A requested scene
 * waits in pendingScene_ until the next frame, so none is swapped out while its own update is
 * running.
 */
#include "engine/runtime/engine.hpp"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/content_library.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/physics_module.hpp"
#include "engine/storage/store.hpp"
#include "engine/storage/store_module.hpp"

namespace engine {
namespace {
std::string ContentDirOf(const Engine::Options& o) {
    return o.contentDir.empty() ? Engine::DefaultContentDir() : o.contentDir;
}
}  // namespace

// The base class is built before options_, so ContentDirOf reads the options before they are moved
// from.
Engine::Engine(Options options) : RunContext(ContentDirOf(options)), options_(std::move(options)) {
    options_.contentDir = content().root();
    Random::InitState(options_.seed ? *options_.seed : Random::DeviceSeed());
    std::unique_ptr<Store> store = options_.persistentStore && !options_.dataDir.empty()
                                       ? Store::Open(options_.dataDir)
                                       : Store::InMemory();
    ProvideService(std::move(store));
    // The built-in modules come first: the physics step ends step 4, the store flush opens step 8.
    physics_ = std::make_unique<PhysicsModule>();
    storeModule_ = std::make_unique<StoreModule>();
    AddModule(physics_.get());
    AddModule(storeModule_.get());
}

Engine::~Engine() {
    FlushStore();
    // Scenes go while modules_ and the built-in modules still exist; the base destructor runs only
    // after both are gone.
    DestroyScenes();
}

Engine& Engine::Current() {
    auto* e = dynamic_cast<Engine*>(&RunContext::Current());
    if (!e)
        throw NoEngineError("the running context is not an engine with a frame loop");
    return *e;
}

std::string Engine::DefaultContentDir() {
    if (char* base = SDL_GetBasePath()) {
        std::string dir = std::string(base) + "content";
        SDL_free(base);
        if (std::filesystem::is_directory(dir))
            return dir;
    }
    return TARROWBY_BUILD_CONTENT_DIR;
}

Store& Engine::store() {
    // Made with the engine; gone only while the engine is being destroyed.
    return *FindService<Store>();
}

void Engine::FlushStore() {
    if (Store* s = FindService<Store>())
        s->Flush();
}

void Engine::RemoveModule(EngineModule* module) {
    // Must not run from a module callback: the loops over modules_ would be left with invalid
    // iterators.
    modules_.erase(std::remove(modules_.begin(), modules_.end(), module), modules_.end());
}

bool Engine::LoadSceneNow(const std::string& name) {
    std::unique_ptr<Scene> next;
    try {
        // Loaded in full before the old scene is touched, so a ContentError leaves that one
        // running.
        next = Scene::Load(*this, name);
    } catch (const ContentError& e) {
        Log::Error("cannot load scene '" + name + "': " + e.what());
        loadFailed_ = true;
        return false;
    }
    if (Scene* old = activeScene())
        for (EngineModule* m : modules_)
            m->OnSceneUnloading(*this, *old);
    ReplaceScene(std::move(next));
    activeScene()->WakeAll();
    for (EngineModule* m : modules_)
        m->OnSceneLoaded(*this, *activeScene());
    return true;
}

void Engine::ApplyPendingSceneLoad() {
    if (!pendingScene_)
        return;
    std::string name = std::move(*pendingScene_);
    // Cleared before the load, so a request made while the new scene wakes is kept for the next
    // frame.
    pendingScene_.reset();
    LoadSceneNow(name);
}

void Engine::RunFixedSteps() {
    TimeState& t = time();
    t.fixedAccumulator += static_cast<double>(t.deltaTime);
    int steps = 0;
    // From an empty accumulator and with a step of 0.02 s, a 0.05 s frame runs two steps and
    // carries 0.01 s over. The 1e-9 lets a sum that rounding left just short of a step still
    // count.
    while (t.fixedAccumulator + 1e-9 >= static_cast<double>(t.fixedDeltaTime) &&
           steps < t.maxFixedStepsPerFrame) {
        t.inFixedStep = true;
        t.fixedStepCount += 1;
        activeScene()->RunFixedUpdate();
        for (EngineModule* m : modules_)
            m->FixedStep(*this, t.fixedDeltaTime);
        t.inFixedStep = false;
        t.fixedAccumulator -= static_cast<double>(t.fixedDeltaTime);
        ++steps;
    }
    // A frame far longer than the cap allows drops the backlog instead of spiralling.
    if (steps == t.maxFixedStepsPerFrame)
        t.fixedAccumulator = std::min(t.fixedAccumulator, static_cast<double>(t.fixedDeltaTime));
}

void Engine::Frame(float unscaledDeltaTime) {
    TimeState& t = time();
    t.frameCount += 1;
    t.unscaledDeltaTime = unscaledDeltaTime;
    t.deltaTime = unscaledDeltaTime * t.timeScale;
    t.time += static_cast<double>(t.deltaTime);

    for (EngineModule* m : modules_)
        m->PollEvents(*this);  // 1
    ApplyPendingSceneLoad();   // 2
    if (activeScene()) {
        activeScene()->RunStarts();  // 3
        RunFixedSteps();             // 4
        for (EngineModule* m : modules_)
            m->DispatchTaps(*this);  // 5
        activeScene()->RunUpdate();  // 6
        // Routines resume between Update and LateUpdate, so LateUpdate sees what both have
        // changed.
        routines().ResumeDue(t.time, t.frameCount);
        activeScene()->RunLateUpdate();
        if (rendering_)
            for (EngineModule* m : modules_)
                m->Render(*this);          // 7
        activeScene()->ProcessDestroys();  // 8
    }
    // Outside the scene check, so modules end their frame even when no scene is loaded.
    for (EngineModule* m : modules_)
        m->EndFrame(*this);
}

void SceneManager::LoadScene(const std::string& name) {
    // A second request before the next frame replaces the first.
    Engine::Current().RequestSceneLoad(name);
}

Scene& SceneManager::GetActiveScene() {
    Scene* s = RunContext::Current().activeScene();
    if (!s)
        throw NoEngineError("no scene is loaded");
    return *s;
}

}  // namespace engine
