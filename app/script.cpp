/*
 * Turns the text of an automation script into a list of commands, stopping at the first line that
 * breaks a rule. Load reads the file in bounded pieces and hands the text to Parse, which drops
 * comments, splits each line into words and checks them by command word. Parse sets file_ before
 * anything else, because Error builds its message from it. A wait stays in seconds until
 * FrameCount gets the frame time and applies the frame limit, whereas a `frames` count is already
 * limited while parsing.
 */
#include "app/script.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>

#include "app/echo.hpp"

namespace app {
namespace {

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// The word counts only if from_chars consumes it to the end, so "1.5s" fails, as does a leading
// '+'. from_chars also accepts "inf" and "nan", which isfinite turns away.
bool ParseFloat(const std::string& s, float& v) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
}

/// Reads a whole number of 0 or more; `tooBig` when it is one but above Script::kMaxFrames.
bool ParseCount(const std::string& s, double& v, bool& tooBig) {
    long long n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // On overflow from_chars still moves past all the digits, so a count of 30 digits is reported
    // as too big, not as no number. s[0] exists because Words yields no empty word.
    tooBig = ec == std::errc::result_out_of_range && end == s.data() + s.size() && s[0] != '-';
    if (ec != std::errc() || end != s.data() + s.size() || n < 0)
        return false;
    tooBig = n > Script::kMaxFrames;
    v = static_cast<double>(n);
    return !tooBig;
}

std::string TooManyFrames() {
    return "more than " + std::to_string(Script::kMaxFrames) + " frames at once";
}

}  // namespace

ScriptError Script::Error(const Command& c, const std::string& reason) const {
    return ScriptError(file_ + ":" + std::to_string(c.line) + ": " + reason);
}

int64_t Script::FrameCount(const Command& c, float frameTime) const {
    double frames = c.op == Op::kWait ? c.number / static_cast<double>(frameTime) : c.number;
    // Compared before rounding: a huge wait does not fit the integer it rounds to.
    if (!(frames < static_cast<double>(kMaxFrames) + 0.5))
        throw Error(c, c.name + ": " + (c.op == Op::kWait ? "this wait runs " : "") + TooManyFrames());
    // Nearest frame: at 1/60 s a frame, a wait of 0.01 s is 0.6 frames and runs one, while 0.008 s
    // is 0.48 and runs none.
    return std::llround(frames);
}

Script Script::Parse(const std::string& text, const std::string& file) {
    Script s;
    s.file_ = file;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (raw.size() > kMaxLine)
            throw ScriptError(file + ":" + std::to_string(number) + ": the line is longer than " +
                              std::to_string(kMaxLine) + " characters");
        std::string_view line = raw;
        // Cut before the split into words, so no argument can hold a '#': `press Door#2` asks for
        // "Door".
        if (auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        std::vector<std::string> w = Words(line);
        if (w.empty())
            continue;
        Command c;
        c.line = number;
        c.name = w[0];
        auto fail = [&](const std::string& reason) { return s.Error(c, Echo(c.name) + ": " + reason); };
        auto args = [&](size_t n, const char* shape) {
            if (w.size() != n + 1)
                throw fail(std::string("expected ") + shape);
        };
        if (c.name == "wait") {
            args(1, "'wait SECONDS'");
            float secs = 0;
            if (!ParseFloat(w[1], secs) || secs < 0)
                throw fail("'" + Echo(w[1]) + "' is not a number of seconds (0 or more)");
            c.op = Op::kWait;
            c.number = secs;
        } else if (c.name == "frames") {
            args(1, "'frames COUNT'");
            bool tooBig = false;
            if (!ParseCount(w[1], c.number, tooBig))
                throw fail("'" + Echo(w[1]) + "' is " +
                           (tooBig ? TooManyFrames() : "not a whole number of frames (0 or more)"));
            c.op = Op::kFrames;
        } else if (c.name == "tap-cell" || c.name == "tap") {
            bool cell = c.name == "tap-cell";
            args(2, cell ? "'tap-cell X Y'" : "'tap PX PY'");
            if (!ParseFloat(w[1], c.x))
                throw fail("'" + Echo(w[1]) + "' is not a number");
            if (!ParseFloat(w[2], c.y))
                throw fail("'" + Echo(w[2]) + "' is not a number");
            c.op = cell ? Op::kTapCell : Op::kTap;
        } else if (c.name == "press") {
            // A name may hold spaces: it is the rest of the line.
            if (w.size() < 2)
                throw fail("expected 'press NAME'");
            // The first occurrence of w[0] is the command word itself, as only blanks can precede
            // it. Spaces inside the name survive, while blanks around it and the '\r' of a Windows
            // line end go.
            std::string_view rest = line.substr(line.find(w[0]) + w[0].size());
            rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
            rest = rest.substr(0, rest.find_last_not_of(" \t\r") + 1);
            c.op = Op::kPress;
            c.text = std::string(rest);
        } else if (c.name == "dump") {
            args(0, "no arguments");
            c.op = Op::kDump;
        } else if (c.name == "screenshot") {
            args(1, "'screenshot FILE'");
            c.op = Op::kScreenshot;
            c.text = w[1];
        } else if (c.name == "quit") {
            args(0, "no arguments");
            c.op = Op::kQuit;
        } else {
            throw s.Error(c, "unknown command '" + Echo(c.name) +
                                 "' (expected wait, frames, tap-cell, tap, press, dump, screenshot or quit)");
        }
        s.commands_.push_back(std::move(c));
    }
    return s;
}

Script Script::Load(const std::string& file) {
    // Read in pieces up to the limit, never whole: the file may be a device or a pipe that never ends
    // (a pipe is a fair way to hand a script over, so it is not refused).
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ScriptError(file + ": cannot read the script");
    std::string text;
    char chunk[16384];
    // The last piece is usually short, which makes read fail with gcount above 0; the second test
    // keeps that tail.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        if (text.size() + static_cast<size_t>(in.gcount()) > kMaxBytes)
            throw ScriptError(file + ": the script is longer than " + std::to_string(kMaxBytes >> 20) +
                              " MiB");
        text.append(chunk, static_cast<size_t>(in.gcount()));
    }
    // Reaching the end sets eofbit and failbit as a matter of course; badbit is what tells a
    // broken read from it.
    if (in.bad())
        throw ScriptError(file + ": cannot read the script");
    return Parse(text, file);
}

}  // namespace app
