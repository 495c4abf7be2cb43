#pragma once
#include <string>
#include <string_view>

namespace engine {

/// Reads `s` whole as a decimal float in the C locale, as std::from_chars does: no leading spaces or
/// '+', no hexadecimal; false (and `v` untouched) when anything is left over or the value is out of
/// the float's range.
bool ParseFloat(std::string_view s, float& v);

/// The shortest decimal text that reads back as exactly `value` ("1.5", "25", "0.1").
std::string ShortestFloatText(float value);

namespace detail {
/// The same two made from the C library, for standard libraries whose std::from_chars and
/// std::to_chars take integers only (the WebAssembly toolchain's). Built everywhere, so that the
/// desktop tests hold them to the standard ones.
bool CLibraryParseFloat(std::string_view s, float& v);
std::string CLibraryShortestFloatText(float value);
}  // namespace detail

}  // namespace engine
