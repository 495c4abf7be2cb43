#pragma once

namespace engine {

class Scene;
struct UiDrawContext;

/// Draws the user interface of a scene after the world.
class UiRenderer {
  public:
    /// Draws every enabled graphic of the scene's canvases in hierarchy order.
    static void Draw(const Scene& scene, UiDrawContext& ctx);
};

}  // namespace engine
