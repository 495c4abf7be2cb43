/*
 * Turns the program's arguments into a `CommandLine` and checks that the options given fit
 * together. A table drives the parse: each row pairs a name with a function, stamped from a
 * template over a member pointer, that converts the text and stores it in its field, so the loop
 * knows no single option. `ParseCommandLine` stops at the first bad argument with a message.
 * `CheckCombination` needs the whole line read, since a clash does not depend on the order of
 * options; `Run` calls it after handling help, so `--help` works even beside options that clash.
 */
#include "app/command_line.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>
#include <type_traits>

#include "app/echo.hpp"

namespace app {
namespace {

bool ParseUnsigned(std::string_view s, uint64_t& v) {
    if (s.empty())
        return false;
    // `from_chars` takes no leading space or sign and reports overflow in `ec`. It stops at the
    // first character it cannot use, so the end must be checked too: "12x" reads 12 but ends
    // before the x and is refused.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size();
}

// The upper bound keeps the later cast of the mine number to `int32_t` lossless. `v` is looked at
// only once the parse has succeeded.
bool ParseMineNumber(std::string_view s, uint64_t& v) {
    return ParseUnsigned(s, v) && v >= 1 && v <= 1'000'000;
}

bool ParsePositiveSeconds(std::string_view s, float& v) {
    if (s.empty())
        return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // `from_chars` also reads "inf" and "nan" as floats, so being finite is a check of its own.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v) && v > 0.0f;
}

/// Whether `s` is well-formed UTF-8 (what the game's texts and dumps are made of).
bool IsUtf8(std::string_view s) {
    // `i` stands on the first byte of a character at the top of each round. An empty string runs
    // no round and counts as well-formed.
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1Fu;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0Fu;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07u;
        } else {
            // A continuation byte (0x80 to 0xBF) where a character should start, or a byte of 0xF8
            // and above.
            return false;
        }
        // The last byte of the sequence is at `i + extra`, so that index must exist: a lone 0xC3
        // at the end of the text gives 1 >= 1 and is refused before the loop reads past it.
        if (i + extra >= s.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29
            // = 0xE9.
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not UTF-8.
        constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // `kLeast` is indexed by the number of extra bytes: C0 80 decodes to 0, below the 0x80
        // that two bytes must reach. Entry 0 is never read, as ASCII has moved on above.
        if (cp < kLeast[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += extra + 1;
    }
    return true;
}

/// Stores the value when it is UTF-8 text.
template <std::optional<std::string> CommandLine::*kField>
bool SetUtf8Text(std::string_view value, CommandLine& out) {
    if (!IsUtf8(value))
        return false;
    out.*kField = std::string(value);
    return true;
}

/// Applies an option's value (empty for one without) to `out`; false when the value is refused.
using ApplyOption = bool (*)(std::string_view value, CommandLine& out);

/// One command-line option: its name, whether the next argument is its value, what that value must be
/// (said when `apply` refuses it; only options that can refuse one need it) and what the option sets.
struct Option {
    std::string_view name;
    bool takesValue;
    // Must not be null where `apply` can return false: the error message appends it to a string.
    const char* takes;
    ApplyOption apply;
};

/// Turns the flag on.
template <bool CommandLine::*kField>
bool SetFlag(std::string_view, CommandLine& out) {
    out.*kField = true;
    return true;
}

/// Stores the value as given.
template <std::optional<std::string> CommandLine::*kField>
bool SetText(std::string_view value, CommandLine& out) {
    out.*kField = std::string(value);
    return true;
}

/// Sets the field to the value as `kParse` reads it; false when it does not read.
template <auto kField, auto kParse>
bool SetParsed(std::string_view value, CommandLine& out) {
    // The type inside the optional field picks the type `kParse` writes to. Parsing into a local
    // leaves the field untouched when the value is refused.
    typename std::remove_reference_t<decltype(out.*kField)>::value_type v{};
    if (!kParse(value, v))
        return false;
    out.*kField = v;
    return true;
}

// Names are compared whole, so `--autoplay` does not catch `--autoplay-until` and the order of
// rows is free.
constexpr Option kOptions[] = {
    {"--headless", false, nullptr, SetFlag<&CommandLine::headless>},
    {"--help", false, nullptr, SetFlag<&CommandLine::help>},
    {"-h", false, nullptr, SetFlag<&CommandLine::help>},  // short for --help
    {"--exit-after-first-frame", false, nullptr, SetFlag<&CommandLine::exitAfterFirstFrame>},
    {"--autoplay", false, nullptr, SetFlag<&CommandLine::autoplay>},
    {"--autoplay-until", true, "a mine number of 1 or more",
     SetParsed<&CommandLine::autoplayUntil, ParseMineNumber>},
    {"--no-render", false, nullptr, SetFlag<&CommandLine::noRender>},
    {"--scene", true, nullptr, SetText<&CommandLine::scene>},
    {"--seed", true, "a whole number of 0 or more", SetParsed<&CommandLine::seed, ParseUnsigned>},
    {"--data-dir", true, nullptr, SetText<&CommandLine::dataDir>},
    {"--content", true, nullptr, SetText<&CommandLine::contentDir>},
    {"--frame-time", true, "a number of seconds above 0",
     SetParsed<&CommandLine::frameTime, ParsePositiveSeconds>},
    {"--script", true, nullptr, SetText<&CommandLine::script>},
    {"--record", true, nullptr, SetText<&CommandLine::record>},
    {"--device-language", true, "a language code in UTF-8 such as pl or en",
     SetUtf8Text<&CommandLine::deviceLanguage>},
};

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
           "  --autoplay                the built-in player plays from the start scene through every mine,\n"
           "                            one JSON line per mine on stdout; exit 0 when every mine was won\n"
           "  --autoplay-until N        with --autoplay: stop after mine N\n"
           "  --no-render               with --headless: run the game without drawing anything\n"
           "  --help                    show this text\n";
}

// On false, `out` may hold the options read before the bad one. An option given twice keeps its
// last value: `--seed 1 --seed 2` leaves 2.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error) {
    out = CommandLine{};
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        const Option* option = std::find_if(std::begin(kOptions), std::end(kOptions),
                                            [&](const Option& o) { return o.name == a; });
        if (option == std::end(kOptions)) {
            error = "unknown option '" + Echo(a) + "'";
            return false;
        }
        std::string_view value;
        if (option->takesValue) {
            // An empty argument counts as a missing value, so no option that takes a value is ever
            // applied with an empty one.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = std::string(a) + " needs a value";
                return false;
            }
            // Steps past the value so that the loop does not read it as an option. It is taken
            // whatever it looks like: `--scene --headless` names a scene.
            value = argv[++i];
        }
        if (!option->apply(value, out)) {
            error = std::string(a) + " takes " + option->takes + ", not '" + Echo(value) + "'";
            return false;
        }
    }
    return true;
}

// Returns the reason for the first clash found, or an empty string when there is none.
std::string CheckCombination(const CommandLine& cl) {
    if (cl.noRender && !cl.headless)
        return "--no-render needs --headless (a window always shows what it draws)";
    if (cl.noRender && cl.exitAfterFirstFrame)
        return "--exit-after-first-frame times the first drawn frame; --no-render draws none";
    if (cl.autoplayUntil && !cl.autoplay)
        return "--autoplay-until needs --autoplay";
    // `Run` tests for a script first, so with both given the bot would never start.
    if (cl.autoplay && cl.script)
        return "--autoplay and --script both drive the game; give one of them";
    if (cl.autoplay && cl.record)
        return "--autoplay cannot be recorded (--record takes the taps of a person)";
    if (cl.autoplay && cl.scene)
        return "--autoplay starts from the start scene; --scene cannot be given with it";
    // The run would stop after one frame with the bot's exit code still at its initial 1.
    if (cl.autoplay && cl.exitAfterFirstFrame)
        return "--autoplay and --exit-after-first-frame cannot be combined";
    return {};
}

}  // namespace app
