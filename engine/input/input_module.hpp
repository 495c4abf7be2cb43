#pragma once
#include "engine/core/engine_module.hpp"
#include "engine/core/object.hpp"
#include "engine/core/vector.hpp"

namespace engine {

class PointerTarget;

/// Hands out the queued taps and keys in step 5 of every frame: the topmost interactable PointerTarget under
/// a press takes it, with the drags and the release that follow (button click, slider drag, toggle flip);
/// a visible UI graphic that is a raycast target swallows it; otherwise OnMouseDown goes to the behaviours
/// of the world collider under it and then the scene's TapBinding runs. The back key runs every active
/// BackKeyBinding and OnBackButton of every behaviour. Works without a window (the screen is then 1280x720).
class InputModule : public EngineModule {
  public:
    InputModule();
    ~InputModule() override;
    void DispatchTaps(RunContext& run) override;
    void OnSceneUnloading(RunContext& run, Scene& scene) override;

  private:
    void Press(Scene& scene, Vector2 pixel);
    void Back(Scene& scene);
    /// The target that took the press, while it is interactable and shown; else nullptr.
    PointerTarget* held() const;
    Ref<PointerTarget> held_;
};

}  // namespace engine
