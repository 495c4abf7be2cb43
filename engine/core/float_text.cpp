#include "engine/core/float_text.hpp"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

bool ParseFloat(std::string_view s, float& v) {
#if defined(__cpp_lib_to_chars)
    if (s.empty())
        return false;
    float out = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc() || end != s.data() + s.size())
        return false;
    v = out;
    return true;
#else
    return detail::CLibraryParseFloat(s, v);
#endif
}

std::string ShortestFloatText(float value) {
#if defined(__cpp_lib_to_chars)
    char buf[48];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string();
#else
    return detail::CLibraryShortestFloatText(value);
#endif
}

namespace detail {

bool CLibraryParseFloat(std::string_view s, float& v) {
    // strtof takes more than from_chars does: leading spaces, a '+', "0x" numbers. Those are refused
    // before it sees them. The game never changes the "C" locale, so '.' is the decimal point.
    std::string_view body = !s.empty() && s.front() == '-' ? s.substr(1) : s;
    if (body.empty())
        return false;
    char first = body.front();
    bool digitStart = (first >= '0' && first <= '9') || first == '.';
    bool wordStart = first == 'i' || first == 'I' || first == 'n' || first == 'N';
    if (!digitStart && !wordStart)
        return false;
    if (body.size() > 1 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X'))
        return false;
    std::string text(s);
    errno = 0;
    char* end = nullptr;
    float out = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE)
        return false;
    v = out;
    return true;
}

std::string CLibraryShortestFloatText(float value) {
    char fixed[64];
    char scientific[64];
    // The fewest significant digits that read back as the same float (9 always do), then, as
    // to_chars chooses, plain notation unless the exponent form is shorter.
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(scientific, nullptr) == value)
            break;
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    // The exponent as to_chars writes it: at least two digits.
    int exponent = 0;
    if (const char* e = std::strchr(scientific, 'e'))
        exponent = std::atoi(e + 1);
    int decimals = digits - 1 - exponent;
    std::snprintf(fixed, sizeof fixed, "%.*f", decimals > 0 ? decimals : 0, static_cast<double>(value));
    std::string plain = fixed;
    std::string sci = scientific;
    if (value != value || value - value != 0.0f)  // nan and inf read the same either way
        return plain;
    return sci.size() < plain.size() ? sci : plain;
}

}  // namespace detail
}  // namespace engine
