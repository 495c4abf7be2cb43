#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

/// A line of an automation script that cannot run; the message names the file, the line and the reason
/// ("play.txt:4: press: no visible object named 'Foo'").
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// An automation script: one command per line, `#` starts a comment, blank lines are skipped.
class Script {
  public:
    enum class Op { kWait, kFrames, kTapCell, kTap, kPress, kDump, kScreenshot, kQuit };
    /// The most frames one `wait` or `frames` may run: over 19 days of game time at 60 frames a second.
    static constexpr int64_t kMaxFrames = 100'000'000;
    /// The longest script file and line: far beyond any written or recorded script, small enough that a
    /// runaway file is refused before it fills the memory.
    static constexpr size_t kMaxBytes = size_t{16} << 20;
    static constexpr size_t kMaxLine = 4096;
    struct Command {
        Op op = Op::kQuit;
        int line = 0;
        std::string name;    ///< the command word as written
        double number = 0;   ///< wait: seconds; frames: count
        float x = 0, y = 0;  ///< tap-cell: world point; tap: screen pixel
        std::string text;    ///< press: object name; screenshot: file
    };

    /// Parses the text of `file`; throws ScriptError at the first line that is not a valid command.
    static Script Parse(const std::string& text, const std::string& file);
    /// Reads and parses a script file; throws ScriptError when it cannot be read or parsed.
    static Script Load(const std::string& file);

    const std::string& file() const { return file_; }
    const std::vector<Command>& commands() const { return commands_; }
    /// The error for command `c`: "file:line: reason".
    ScriptError Error(const Command& c, const std::string& reason) const;
    /// The frames a `wait` or `frames` command runs at `frameTime` seconds a frame; throws ScriptError
    /// naming the line when that is more than kMaxFrames.
    int64_t FrameCount(const Command& c, float frameTime) const;

  private:
    std::string file_;
    std::vector<Command> commands_;
};

}  // namespace app
