#pragma once

namespace engine {

class RunContext;
class Scene;

/// A part of the engine that joins the frame at fixed points (physics, the store, the window and input,
/// rendering, audio). The frame loop calls these in the frame order; every hook is optional.
class EngineModule {
  public:
    virtual ~EngineModule() = default;
    /// Step 1: platform and input events.
    virtual void PollEvents(RunContext&) {}
    /// Step 2: a scene is about to be unloaded / has just been loaded and woken.
    virtual void OnSceneUnloading(RunContext&, Scene&) {}
    virtual void OnSceneLoaded(RunContext&, Scene&) {}
    /// Step 4: one fixed step, after every FixedUpdate of it.
    virtual void FixedStep(RunContext&, float /*fixedDeltaTime*/) {}
    /// Step 5: taps go to UI controls, colliders and the scene's tap binding.
    virtual void DispatchTaps(RunContext&) {}
    /// Step 7: draw the world, then the UI.
    virtual void Render(RunContext&) {}
    /// Step 8, after pending destroys.
    virtual void EndFrame(RunContext&) {}
};

}  // namespace engine
