#pragma once

namespace engine::platform {

/// A request from outside to end the game: SIGTERM (the system or a test harness), SIGINT (Ctrl+C) or
/// SIGHUP. The frame loop sees it at the start of its next frame and ends as the player closing the
/// window would, saving the store; it is also queued as a window close, which long work that watches the
/// window (large pictures being rasterized) reads on its way. A frame stuck in other long work does not
/// hold it up: when the game has not ended within `kGraceMilliseconds` of the signal it is stopped
/// without waiting, with a line on stderr saying so; what the store saved by then is kept. A second
/// signal stops it at once.
class QuitSignal {
  public:
    /// How long an orderly end may take after the signal.
    static constexpr int kGraceMilliseconds = 900;
    /// Takes the signals over from SDL; call once, before SDL starts. Does nothing where the platform has
    /// no such signals (the browser).
    static void Install();
    /// True once a signal asked the game to end.
    static bool Requested();
};

}  // namespace engine::platform
