#include "engine/core/run_context.hpp"

#include "engine/core/content_library.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/scene.hpp"

namespace engine {
namespace {
RunContext* g_current = nullptr;
}

RunContext::RunContext(std::string contentDir) {
    content_ = std::make_unique<ContentLibrary>(*this, std::move(contentDir));
    content_->SetLayers(LayerTable::Load(content_->Resolve("layers.json")));
    staging_ = std::make_unique<Scene>(*this, "<templates>", true);
    // Current only once whole: a step above that throws leaves no run behind (its destructor never runs
    // to take it back out of the chain).
    previous_ = g_current;
    g_current = this;
}

RunContext::~RunContext() {
    DestroyScenes();
    services_.Clear();
    // Leave the chain of runs wherever this one stands in it (a run may end while a newer one lives).
    if (g_current == this) {
        g_current = previous_;
        return;
    }
    for (RunContext* r = g_current; r; r = r->previous_)
        if (r->previous_ == this) {
            r->previous_ = previous_;
            break;
        }
}

RunContext& RunContext::Current() {
    if (!g_current)
        throw NoEngineError(
            "no engine is running: create an engine before using time, random numbers, "
            "input, the screen, the store or the game's state");
    return *g_current;
}

bool RunContext::Exists() {
    return g_current != nullptr;
}

void RunContext::ReplaceScene(std::unique_ptr<Scene> next) {
    if (scene_) {
        scene_->MoveSurvivorsTo(*next);
        std::unique_ptr<Scene> old = std::move(scene_);
        scene_ = std::move(next);
        old->DestroyAllNow();
    } else {
        scene_ = std::move(next);
    }
    routines_.DropDead();
}

void RunContext::DestroyScenes() {
    if (scene_)
        scene_->DestroyAllNow();
    scene_.reset();
    if (staging_)
        staging_->DestroyAllNow();
    staging_.reset();
}

}  // namespace engine
