/*
 * Runs the frame loop and owns what it drives: clock, content, store, active scene and routines.
 * The constructor makes the engine current, and the destructor hands that role and the PlayerPrefs
 * binding back to the previous one. Frame advances the clock, applies a requested scene load, then
 * takes the scene through its phases with module calls in between. A new scene is built completely
 * before it replaces the running one, so a ContentError leaves the old scene in place.
 */
#include "engine/core/engine.hpp"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/store.hpp"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(Options options) : options_(std::move(options)) {
    previous_ = g_current;
    // Set before the rest is built, because static calls such as Random::InitState below go to the
    // current engine.
    g_current = this;
    if (options_.contentDir.empty()) options_.contentDir = DefaultContentDir();
    content_ = std::make_unique<ContentLibrary>(*this, options_.contentDir);
    content_->SetLayers(LayerTable::Load(options_.contentDir + "/layers.json"));
    staging_ = std::make_unique<Scene>(*this, "<templates>", true);
    Random::InitState(options_.seed ? *options_.seed : Random::DeviceSeed());
    if (options_.persistentStore && !options_.dataDir.empty())
        store_ = Store::Open(options_.dataDir);
    else
        store_ = Store::InMemory();
    PlayerPrefs::Bind(store_.get());
}

Engine::~Engine() {
    if (store_) store_->Flush();
    // Objects are destroyed while scene_ still points at their scene and store_ still exists.
    if (scene_) scene_->DestroyAllNow();
    scene_.reset();
    staging_.reset();
    if (PlayerPrefs::Bound() == store_.get()) PlayerPrefs::Bind(previous_ ? &previous_->store() : nullptr);
    if (g_current == this) g_current = previous_;
}

Engine* Engine::Current() { return g_current; }

std::string Engine::DefaultContentDir() {
    // SDL allocates this path, ends it with a separator and may return null; then, or with no
    // content folder there, the build's folder is used.
    if (char* base = SDL_GetBasePath()) {
        std::string dir = std::string(base) + "content";
        SDL_free(base);
        if (std::filesystem::is_directory(dir)) return dir;
    }
    return TARROWBY_BUILD_CONTENT_DIR;
}

void Engine::RemoveModule(EngineModule* module) {
    modules_.erase(std::remove(modules_.begin(), modules_.end(), module), modules_.end());
}

bool Engine::LoadSceneNow(const std::string& name) {
    std::unique_ptr<Scene> next;
    try {
        std::string path = content_->ScenePath(name);
        if (!content_->SceneExists(name)) {
            Log::Error("cannot load scene '" + name + "': there is no " + path);
            loadFailed_ = true;
            return false;
        }
        Json doc = content_->ReadJson(path);
        LoadContext ctx;
        ctx.file = path;
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            ctx.Fail("a scene file is {\"objects\": [object descriptions]}");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects") {
                ctx.field = it.key();
                ctx.Fail("unknown key in a scene file");
            }
        next = std::make_unique<Scene>(*this, name);
        ctx.scene = next.get();
        ctx.content = content_.get();
        ctx.layers = &content_->layers();
        for (const Json& node : doc["objects"]) next->BuildObject(node, nullptr, ctx);
        // Deferred work waits until every object in the file is built, so it also finds those that
        // come later.
        for (auto& d : ctx.deferred) d();
    } catch (const ContentError& e) {
        Log::Error("cannot load scene '" + name + "': " + e.what());
        loadFailed_ = true;
        return false;
    }
    if (scene_) {
        for (EngineModule* m : modules_) m->OnSceneUnloading(*this, *scene_);
        // Survivors must leave before the teardown, or they would be destroyed with the old scene.
        // By then scene_ already holds the new one.
        scene_->MoveSurvivorsTo(*next);
        std::unique_ptr<Scene> old = std::move(scene_);
        scene_ = std::move(next);
        old->DestroyAllNow();
    } else {
        scene_ = std::move(next);
    }
    routines_.DropDead();
    scene_->WakeAll();
    for (EngineModule* m : modules_) m->OnSceneLoaded(*this, *scene_);
    return true;
}

void Engine::ApplyPendingSceneLoad() {
    if (!pendingScene_) return;
    std::string name = std::move(*pendingScene_);
    // Cleared before loading, so a request made while the new scene wakes is kept for the next
    // frame.
    pendingScene_.reset();
    LoadSceneNow(name);
}

void Engine::RunFixedSteps() {
    TimeState& t = time_;
    t.fixedAccumulator += static_cast<double>(t.deltaTime);
    int steps = 0;
    // With a 0.02 s step, a 0.05 s frame runs two steps and carries 0.01 s over. With a cap of 5,
    // a 0.5 s frame runs five and cuts the remaining 0.4 s to one step.
    while (t.fixedAccumulator + 1e-9 >= static_cast<double>(t.fixedDeltaTime) && steps < t.maxFixedStepsPerFrame) {
        t.inFixedStep = true;
        scene_->RunFixedUpdate();
        scene_->physics().Step(t.fixedDeltaTime);
        t.inFixedStep = false;
        t.fixedAccumulator -= static_cast<double>(t.fixedDeltaTime);
        ++steps;
    }
    // A frame far longer than the cap allows drops the backlog instead of spiralling.
    if (steps == t.maxFixedStepsPerFrame)
        t.fixedAccumulator = std::min(t.fixedAccumulator, static_cast<double>(t.fixedDeltaTime));
}

void Engine::Frame(float unscaledDeltaTime) {
    TimeState& t = time_;
    t.frameCount += 1;
    t.unscaledDeltaTime = unscaledDeltaTime;
    t.deltaTime = unscaledDeltaTime * t.timeScale;
    // At timeScale 0 this stands still, so WaitForSeconds makes no progress, while
    // WaitForNextFrame still resumes because frameCount advances.
    t.time += static_cast<double>(t.deltaTime);

    for (EngineModule* m : modules_) m->PollEvents(*this);  // 1
    ApplyPendingSceneLoad();                                // 2
    if (scene_) {
        scene_->RunStarts();  // 3
        RunFixedSteps();      // 4
        for (EngineModule* m : modules_) m->DispatchTaps(*this);  // 5
        scene_->RunUpdate();                                      // 6
        routines_.ResumeDue(t.time, t.frameCount);
        scene_->RunLateUpdate();
        for (EngineModule* m : modules_) m->Render(*this);  // 7
        scene_->ProcessDestroys();                          // 8
    }
    store_->Flush();
    for (EngineModule* m : modules_) m->EndFrame(*this);
}

void Engine::FlushStore() { store_->Flush(); }

// A second request before the next frame replaces the first; without a current engine the call
// does nothing.
void SceneManager::LoadScene(const std::string& name) {
    if (Engine* e = Engine::Current()) e->RequestSceneLoad(name);
}

// Call this only while an engine is current and has a scene loaded.
Scene& SceneManager::GetActiveScene() { return *Engine::Current()->activeScene(); }

}  // namespace engine
