#pragma once

namespace engine {

class Engine;
class Scene;

/// A part of the engine that joins the frame at fixed points (window and input, rendering, audio).
/// The core calls these in the frame order; every hook is optional.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    /// Step 1: platform and input events.
    virtual void PollEvents(Engine&) {}
    /// Step 2: a scene is about to be unloaded / has just been loaded and woken.
    virtual void OnSceneUnloading(Engine&, Scene&) {}
    virtual void OnSceneLoaded(Engine&, Scene&) {}
    /// Step 5: taps go to UI controls, colliders and the scene's tap binding.
    virtual void DispatchTaps(Engine&) {}
    /// Step 7: draw the world, then the UI.
    virtual void Render(Engine&) {}
    /// Step 8, after pending destroys and the store flush.
    virtual void EndFrame(Engine&) {}
};

}  // namespace engine
