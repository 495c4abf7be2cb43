#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace app {

/// The options of one run of the game, as given on the command line.
struct CommandLine {
    bool headless = false;
    std::optional<std::string> scene;  ///< none: "00_start", else "01_mine1", else "engine_demo"
    std::optional<uint64_t> seed;      ///< none: seeded from the device
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    std::optional<float>
        frameTime;  ///< seconds per frame; none: 1/60 headless or scripted, real time windowed
    std::optional<std::string> script;
    std::optional<std::string> record;
    std::optional<std::string> deviceLanguage;
    bool exitAfterFirstFrame = false;
    /// The built-in player plays from the start scene through every mine.
    bool autoplay = false;
    /// With --autoplay: the last mine the player plays (none: every mine there is).
    std::optional<uint64_t> autoplayUntil;
    /// With --headless: run everything but draw nothing.
    bool noRender = false;
    bool help = false;
};

/// Why the options cannot be used together (--no-render without --headless, --autoplay with a script or
/// a recording, ...), or empty when they can.
std::string CheckCombination(const CommandLine& cl);

/// Reads the command line into `out`. False, with `error` saying what is wrong, for an unknown option,
/// a missing value or a value that is not a number where one is needed.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);

/// The usage text that --help prints and that follows a command-line error.
const char* UsageText();

}  // namespace app
