// Arbitrary text as an automation script: Parse either refuses it with a ScriptError or returns commands
// the runner can use as they are.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/script.hpp"
#include "tests/fuzz/fuzz_check.hpp"

using fuzzsupport::Check;

// Checks run in two stages: a refusal is judged by its message alone, while an accepted script has
// its commands walked once, first for order and word, then for the operands its op uses.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    app::Script script;
    try {
        // Only ScriptError counts as a refusal; an exception of another type leaves the function
        // uncaught and ends the run as a crash.
        script = app::Script::Parse(text, "fuzz.txt");
    } catch (const app::ScriptError& e) {
        // The message names the file and a line.
        Check(std::string(e.what()).rfind("fuzz.txt:", 0) == 0, "the error names the file");
        return 0;
    }
    int previousLine = 0;
    for (const app::Script::Command& c : script.commands()) {
        Check(c.line > previousLine, "commands come in line order");
        previousLine = c.line;
        Check(!c.name.empty(), "a command has its word");
        switch (c.op) {
            case app::Script::Op::kWait:
            case app::Script::Op::kFrames:
                // Zero passes; isfinite is needed because positive infinity would satisfy >= 0.
                Check(std::isfinite(c.number) && c.number >= 0,
                      "a wait or frame count is finite and not negative");
                break;
            case app::Script::Op::kTapCell:
            case app::Script::Op::kTap:
                Check(std::isfinite(c.x) && std::isfinite(c.y), "a tap point is finite");
                break;
            case app::Script::Op::kDrag:
                // No sign is required, so a drag may go left or up with negative dx or dy.
                Check(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.dx) && std::isfinite(c.dy),
                      "a drag's start and its way are finite");
                break;
            case app::Script::Op::kPress:
            case app::Script::Op::kScreenshot:
                Check(!c.text.empty(), "press and screenshot have their argument");
                break;
            case app::Script::Op::kDump:
            case app::Script::Op::kBack:
            case app::Script::Op::kQuit:
                break;
        }
    }
    return 0;
}
