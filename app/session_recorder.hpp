#pragma once
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/core/vector.hpp"

namespace app {

/// Writes a played session as a script that replays it: the frames run between taps (`frames N`), each
/// tap at its screen pixel (`tap PX PY`), and `quit`. Replaying it with the same seed, scene and frame
/// time (all written in its first lines) repeats the session frame for frame.
class SessionRecorder {
  public:
    /// `replayOptions` is the command line a replay needs ("--seed 7 --frame-time 0.0166667 ...").
    SessionRecorder(std::string path, std::string replayOptions, float frameTime);

    /// Creates (or empties) the file, so that a path that cannot be written fails before the session
    /// rather than after it; false, with `error`, when it cannot.
    bool Open(std::string& error);
    /// A tap was dispatched during frame `frame` (frames counted from 1).
    void OnTap(engine::Vector2 pixel, int64_t frame);
    /// Writes the file for a session that ran `framesRun` frames; false, with `error`, when it cannot.
    bool Finish(int64_t framesRun, std::string& error);

  private:
    std::string path_;
    std::ofstream out_;
    float frameTime_;
    std::string body_;
    int64_t accounted_ = 0;  // frames the script written so far runs
};

}  // namespace app
