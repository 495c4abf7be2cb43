#pragma once
#include <string>
#include <string_view>

namespace app {

/// The most of a piece of input (a word of a script, a command-line argument) an error line repeats.
inline constexpr size_t kMostEchoed = 80;

/// `input` as an error line repeats it: whole when short, else its first kMostEchoed bytes (never
/// splitting a UTF-8 character) followed by "... (N bytes)", so that no input makes an error line long.
inline std::string Echo(std::string_view input) {
    if (input.size() <= kMostEchoed)
        return std::string(input);
    size_t cut = kMostEchoed;
    while (cut > 0 && (static_cast<unsigned char>(input[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(input.substr(0, cut)) + "... (" + std::to_string(input.size()) + " bytes)";
}

}  // namespace app
