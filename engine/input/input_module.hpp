#pragma once
#include "engine/core/engine_module.hpp"
#include "engine/core/object.hpp"
#include "engine/core/vector.hpp"

namespace engine {

class PointerTarget;

/// Hands out the queued taps and keys in step 5 of every frame: the topmost interactable PointerTarget under
/// a press takes it, with the drags and the release that follow, and a click when the release is over it
/// (button click, slider drag, toggle flip); a visible UI graphic that is a raycast target swallows it;
/// otherwise the press is on the world: if it lifts without moving farther than Input::kDragStartPixels,
/// OnMouseDown goes to the behaviours of the world collider under where it went down and then the scene's
/// TapBinding runs; if it moves farther it is a drag (Input::worldDrag) and no tap. The back key runs every
/// active BackKeyBinding and OnBackButton of every behaviour. Works without a window (the screen is then
/// 1280x720).
class InputModule : public EngineModule {
  public:
    InputModule();
    ~InputModule() override;
    void DispatchTaps(RunContext& run) override;
    void OnSceneUnloading(RunContext& run, Scene& scene) override;

  private:
    void Press(Scene& scene, Vector2 pixel);
    void Release(Scene& scene, Vector2 pixel);
    void WorldTap(Scene& scene, Vector2 pixel);
    void Back(Scene& scene);
    /// The target that took the press, while it is interactable and shown; else nullptr.
    PointerTarget* held() const;
    Ref<PointerTarget> held_;
    /// A press on the world is held: where it went down, where it was last, and whether it is a drag.
    bool worldPress_ = false;
    bool dragging_ = false;
    Vector2 pressPixel_;
    Vector2 lastPixel_;
};

}  // namespace engine
