#pragma once

namespace app {

/// What the page around the browser build may ask of the running game, and what the game tells it.
/// The page calls the C functions `tarrowby_*` (web_bridge.cpp); in the desktop build these do
/// nothing.
class WebBridge {
  public:
    /// The time one frame's own work took (update and draw), kept for the page's measurements.
    static void RecordFrameWork(double milliseconds);
    /// The run is over: its exit code goes to the page (Module.onGameExit).
    static void ReportExit(int code);
};

}  // namespace app
