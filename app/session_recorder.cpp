/*
 * Builds the replay script in memory and writes it out when the session ends. Each tap first adds
 * the frames run since the previous one, with accounted_ marking how far the text has got, so taps
 * must arrive in frame order. Finish adds the remaining frames and `quit`.
 */
#include "app/session_recorder.hpp"

#include <cstdio>

namespace app {
namespace {

// Nine significant digits are enough to read a float back unchanged.
std::string Number(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

std::string FramesLine(int64_t n, float frameTime) {
    return "frames " + std::to_string(n) + "  # " + Number(static_cast<double>(n) * frameTime) + " s\n";
}

}  // namespace

SessionRecorder::SessionRecorder(std::string path, std::string replayOptions, float frameTime)
    : path_(std::move(path)), frameTime_(frameTime) {
    body_ = "# Recorded session. Replay: tarrowby " + replayOptions + " --script " + path_ + "\n";
}

bool SessionRecorder::Open(std::string& error) {
    out_.open(path_, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = path_ + ": cannot write the recorded session";
        return false;
    }
    return true;
}

// Taps in frames 5 and 8 give `frames 4`, tap, `frames 2`, tap; a run of 10 frames then ends with
// `frames 2`.
void SessionRecorder::OnTap(engine::Vector2 pixel, int64_t frame) {
    // The replayed `tap` queues the tap and runs the frame that handles it: the frames before it come first.
    int64_t before = frame - 1 - accounted_;
    if (before > 0)
        body_ += FramesLine(before, frameTime_);
    body_ += "tap " + Number(pixel.x) + " " + Number(pixel.y) + "\n";
    accounted_ = frame;
}

bool SessionRecorder::Finish(int64_t framesRun, std::string& error) {
    std::string text = body_;
    if (framesRun > accounted_)
        text += FramesLine(framesRun - accounted_, frameTime_);
    text += "quit\n";
    if (!out_.is_open())
        out_.open(path_, std::ios::binary | std::ios::trunc);
    out_ << text;
    // Flushed before the test, so that a failed write of buffered text shows in the stream's
    // state.
    out_.flush();
    if (!out_) {
        error = path_ + ": cannot write the recorded session";
        return false;
    }
    return true;
}

}  // namespace app
