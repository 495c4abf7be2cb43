/*
 * Turns queued input events into control callbacks, world taps, drags and back key calls. A press
 * chooses who owns the gesture: a control kept in held_, a graphic that merely blocks, or the
 * world, marked by worldPress_. Moves and the release then follow that choice wherever the pointer
 * goes. The choice is kept between dispatches, so press and release may arrive in different
 * frames. Callbacks can destroy objects, so targets are held as Ref and looked up again before
 * use.
 */
#include "engine/input/input_module.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/run_context.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/back_key_binding.hpp"
#include "engine/input/hit_test.hpp"
#include "engine/input/input.hpp"
#include "engine/input/tap_binding.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/ui/pointer_target.hpp"
#include "engine/ui/ui_clock.hpp"

namespace engine {

InputModule::InputModule() = default;
InputModule::~InputModule() = default;

void InputModule::OnSceneUnloading(RunContext&, Scene&) {
    // The pressed control belongs to the scene that is going away, so a release that arrives later
    // must find no gesture to finish.
    held_.reset();
    worldPress_ = dragging_ = false;
    Input::SetPointerHeld(false);
    Input::SetWorldDrag({}, false);
}

void InputModule::DispatchTaps(RunContext& run) {
    UiClock::Advance(Time::unscaledDeltaTime());
    // Cleared before the batch, so the flag is true only when this dispatch meets a back key
    // event.
    Input::SetBackKeyPressed(false);
    Vector2 dragged;
    Scene* scene = run.activeScene();
    for (const InputEvent& e : Input::TakeEvents()) {
        // Without a scene the batch has already been taken from the queue, so its events are
        // dropped and not kept for later.
        if (!scene)
            break;
        switch (e.kind) {
            case InputEvent::Kind::Down:
                Input::SetMousePosition(e.pixel);
                Input::SetPointerHeld(true);
                Press(*scene, e.pixel);
                break;
            case InputEvent::Kind::Move:
                Input::SetMousePosition(e.pixel);
                if (PointerTarget* t = held())
                    t->OnPointerDrag(e.pixel);
                if (worldPress_) {
                    // The view follows the finger from where it went down once the move is a drag.
                    if (!dragging_ && (e.pixel - pressPixel_).magnitude() > Input::kDragStartPixels) {
                        // The first counted move includes the distance covered before the
                        // threshold. With a press at x 100 and moves to 110, 130 and 135, the 10
                        // is ignored, then 30 and 5 are added, 35 in all.
                        dragging_ = true;
                        dragged = dragged + (e.pixel - pressPixel_);
                    } else if (dragging_) {
                        dragged = dragged + (e.pixel - lastPixel_);
                    }
                    lastPixel_ = e.pixel;
                }
                break;
            case InputEvent::Kind::Up:
                Input::SetMousePosition(e.pixel);
                // Runs before the held flag is cleared, so callbacks during the release still see
                // pointerHeld as true.
                Release(*scene, e.pixel);
                Input::SetPointerHeld(false);
                break;
            case InputEvent::Kind::Back:
                Input::SetBackKeyPressed(true);
                Back(*scene);
                break;
        }
    }
    // A drag that ends in this batch still reports its distance, but with dragging already false.
    Input::SetWorldDrag(dragged, dragging_);
}

PointerTarget* InputModule::held() const {
    // A control that was disabled or hidden since the press counts as not held, while held_ keeps
    // it so that Release can cancel it.
    PointerTarget* t = held_.get();
    return t && t->interactable && t->gameObject()->activeInHierarchy() ? t : nullptr;
}

void InputModule::Press(Scene& scene, Vector2 pixel) {
    held_.reset();
    worldPress_ = dragging_ = false;
    UiHit hit = HitTestUi(scene, pixel);
    // A tap on the UI is reported at the press. One on the world has to wait for the release,
    // since it may yet become a drag.
    if (hit.control || hit.blocked)
        Input::NotifyTap(pixel);
    if (hit.control) {
        held_ = Ref<PointerTarget>(hit.control);
        hit.control->OnPointerDown(pixel);
        return;
    }
    if (hit.blocked)
        return;
    worldPress_ = true;
    pressPixel_ = lastPixel_ = pixel;
}

void InputModule::Release(Scene& scene, Vector2 pixel) {
    if (PointerTarget* t = held()) {
        // This callback may disable, hide or destroy the control, so held is asked again before
        // the click is sent.
        t->OnPointerUp(pixel);
        // Only a release over the control that took the press is a tap on it.
        if (held() == t && HitTestUi(scene, pixel).control == t)
            t->OnPointerClick(pixel);
    } else if (PointerTarget* gone = held_.get()) {
        // The control still exists but can no longer take the tap, so it gets a cancel in place of
        // the release and click.
        gone->OnPointerCancel();
    }
    held_.reset();
    if (worldPress_ && !dragging_) {
        // A tap on the world is aimed where the finger went down.
        Input::SetMousePosition(pressPixel_);
        // The mouse position is set first, so the observer and the tap handlers both read the
        // point of the press.
        Input::NotifyTap(pressPixel_);
        WorldTap(scene, pressPixel_);
    }
    worldPress_ = dragging_ = false;
}

void InputModule::WorldTap(Scene& scene, Vector2 pixel) {
    if (Collider2D* c = HitTestWorld(scene, pixel)) {
        std::vector<Ref<Behaviour>> targets;
        // Collected before any call, since a handler may add or remove components on this object.
        // Each one is then checked just before its turn.
        for (Behaviour* b : c->gameObject()->GetComponents<Behaviour>())
            targets.emplace_back(b);
        for (auto& r : targets)
            if (Behaviour* b = r.get(); b && b->isActiveAndEnabled())
                b->OnMouseDown();
    }
    // These fire for every world tap, whether or not a collider was hit. They are gathered after
    // the OnMouseDown calls, so they reflect what those handlers changed.
    std::vector<Ref<TapBinding>> bindings;
    for (TapBinding* t : scene.FindObjectsOfType<TapBinding>())
        bindings.emplace_back(t);
    for (auto& r : bindings)
        if (TapBinding* t = r.get(); t && t->gameObject()->activeInHierarchy())
            t->onTap.Invoke();
}

void InputModule::Back(Scene& scene) {
    std::vector<Ref<BackKeyBinding>> bindings;
    for (BackKeyBinding* b : scene.FindObjectsOfType<BackKeyBinding>())
        bindings.emplace_back(b);
    for (auto& r : bindings)
        if (BackKeyBinding* b = r.get(); b && b->gameObject()->activeInHierarchy())
            b->onBack.Invoke();
    // Behaviours hear of the key after the bindings have run, so they see whatever the bindings
    // changed.
    scene.Broadcast([](Behaviour& b) { b.OnBackButton(); });
}

}  // namespace engine
