#include "app/command_line.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

namespace app {
namespace {

bool ParseUnsigned(std::string_view s, uint64_t& v) {
    if (s.empty())
        return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ParsePositiveSeconds(std::string_view s, float& v) {
    if (s.empty())
        return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v) && v > 0.0f;
}

}  // namespace

const char* UsageText() {
    return "usage: tarrowby [options]\n"
           "  --headless                no window: offscreen drawing, dummy sound, fixed frame time\n"
           "  --scene NAME              the first scene (default 00_start, else 01_mine1, else engine_demo)\n"
           "  --seed N                  seed of the random numbers (a whole number, 0 or more)\n"
           "  --data-dir DIR            folder of the saved progress (default: the user's data folder)\n"
           "  --content DIR             the content folder (default: content/ beside the program)\n"
           "  --frame-time S            seconds of game time per frame (default 1/60 headless or scripted;\n"
           "                            a windowed run without a script follows the clock)\n"
           "  --script FILE             run the commands of FILE (see the README), then quit\n"
           "  --record FILE             write this session's taps to FILE as a script that replays it\n"
           "  --device-language CODE    answer CODE (\"pl\", \"en\") when the game asks the device language\n"
           "  --exit-after-first-frame  quit once the first frame is presented (start-up timing)\n"
           "  --help                    show this text\n";
}

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error) {
    out = CommandLine{};
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            v = argv[++i];
            if (v.empty()) {
                error = std::string(a) + " needs a value";
                return false;
            }
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--exit-after-first-frame") {
            out.exitAfterFirstFrame = true;
        } else if (a == "--scene") {
            if (!value(v))
                return false;
            out.scene = v;
        } else if (a == "--seed") {
            if (!value(v))
                return false;
            uint64_t seed = 0;
            if (!ParseUnsigned(v, seed)) {
                error = "--seed takes a whole number of 0 or more, not '" + v + "'";
                return false;
            }
            out.seed = seed;
        } else if (a == "--data-dir") {
            if (!value(v))
                return false;
            out.dataDir = v;
        } else if (a == "--content") {
            if (!value(v))
                return false;
            out.contentDir = v;
        } else if (a == "--frame-time") {
            if (!value(v))
                return false;
            float s = 0.0f;
            if (!ParsePositiveSeconds(v, s)) {
                error = "--frame-time takes a number of seconds above 0, not '" + v + "'";
                return false;
            }
            out.frameTime = s;
        } else if (a == "--script") {
            if (!value(v))
                return false;
            out.script = v;
        } else if (a == "--record") {
            if (!value(v))
                return false;
            out.record = v;
        } else if (a == "--device-language") {
            if (!value(v))
                return false;
            out.deviceLanguage = v;
        } else {
            error = "unknown option '" + std::string(a) + "'";
            return false;
        }
    }
    return true;
}

}  // namespace app
