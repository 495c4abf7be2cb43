#pragma once
#include <functional>

namespace app {

/// Whether the platform itself paces the frames (the browser's animation callback, once per display
/// refresh): the frame loop then never waits on its own.
#ifdef __EMSCRIPTEN__
inline constexpr bool kPlatformPacesFrames = true;
#else
inline constexpr bool kPlatformPacesFrames = false;
#endif

/// Runs `step` once a frame until it returns false, then `finish`, whose result is the run's exit
/// code. On the desktop this returns that code when the run is over. In the browser the frames are
/// the page's animation callbacks: this hands `step` and `finish` over and returns at once (the run
/// goes on after main has returned), and the exit code goes to the page when the run ends.
int RunFrames(std::function<bool()> step, std::function<int()> finish);

#ifdef __EMSCRIPTEN__
/// Runs the next frame now, outside the browser's animation callbacks (which a hidden page does not
/// get); nothing when no run goes on.
void RunFrameNow();
#endif

}  // namespace app
