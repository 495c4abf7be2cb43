#pragma once
#include <functional>

namespace engine {

/// The size of the drawing surface in pixels, for the running engine. The window keeps it current;
/// without a window it reads 1280x720 so that logic tests and headless runs see the phone's reference
/// landscape size.
class Screen {
  public:
    /// Width of the render output in pixels.
    static int width();
    /// Height of the render output in pixels.
    static int height();
    /// Sets the size the engine reports (the window does this on every resize; tests may too), then
    /// tells the resize listeners.
    static void SetSize(int width, int height);
    /// Back to 1280x720 (the window does this when it closes).
    static void ResetSize();
    /// Calls `listener` after every later size change of this run (the UI canvases re-scale at once).
    static void AddResizeListener(std::function<void()> listener);
};

}  // namespace engine
