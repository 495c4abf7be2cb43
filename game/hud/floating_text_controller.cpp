#include "game/hud/floating_text_controller.hpp"

#include "engine/core/content_error.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/run_context.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "game/hud/floating_text.hpp"

namespace game {

namespace {
constexpr const char* kTemplatePath = "Prefabs/PopupTextParent";
}  // namespace

/// What the controller has bound for this run of the engine.
struct FloatingTextController::Binding {
    engine::Ref<engine::GameObject> canvas;
    engine::PrefabRef floatingText;
};

FloatingTextController::Binding& FloatingTextController::State() {
    return engine::RunContext::Current().Service<Binding>();
}

void FloatingTextController::Initialize(engine::GameObject* canvasRoot) {
    engine::RunContext& run = engine::RunContext::Current();
    auto& [canvas, floatingText] = State();
    canvas = canvasRoot;
    floatingText = {};
    if (!canvas)
        engine::Log::Error("pop-up texts: no canvas given");
    try {
        floatingText = engine::PrefabRef{run.content().LoadPrefab(kTemplatePath)};
    } catch (const engine::ContentError& e) {
        engine::Log::Error(std::string("pop-up texts: ") + e.what());
    }
}

engine::GameObject* FloatingTextController::canvasObject() {
    return State().canvas.get();
}

const engine::PrefabRef& FloatingTextController::floatingTextTemplate() {
    return State().floatingText;
}

void FloatingTextController::CreateFloatingText(const std::string& text, engine::GameObject* location,
                                                engine::Color color, int fontSize, float emphasis) {
    const auto& [canvas, floatingText] = State();
    engine::GameObject* root = canvas.get();
    if (!root || !floatingText || !location) {
        engine::Log::Error("pop-up text \"" + text + "\" not shown: " +
                           (!location ? "no location given" : "the pop-up texts are not initialised"));
        return;
    }
    engine::Scene& scene = root->scene();

    // 1. A fresh copy of the template; its enable step (label, removal) runs inside.
    engine::GameObject* popup = nullptr;
    try {
        popup = scene.Instantiate(floatingText, engine::Vector3{});
    } catch (const engine::ContentError& e) {
        engine::Log::Error(std::string("pop-up text not shown: ") + e.what());
        return;
    }

    // 2. The location's screen point in pixels, depth dropped.
    engine::Vector3 screen{};
    if (engine::Camera* cam = engine::Camera::main()) {
        screen = cam->WorldToScreenPoint(location->transform().position());
    } else {
        engine::Log::Error("pop-up text \"" + text + "\": no main camera, shown at the screen's corner");
    }

    // 3-4. Under the canvas, placed at that screen point. The canvas sits at the origin scaled from
    // reference to screen pixels, so a child's world position is its screen pixel; the canvas' scale is
    // brought up to date first in case the screen changed size since it was last drawn.
    popup->transform().SetParent(root, false);
    if (auto* c = root->GetComponent<engine::Canvas>())
        c->SyncTransform();
    popup->transform().SetPosition(engine::Vector3{screen.x, screen.y, 0.0f});

    // 5. The text itself.
    if (FloatingText* ft = popup->GetComponent<FloatingText>())
        ft->SetText(text, color, fontSize, emphasis);
}

}  // namespace game
