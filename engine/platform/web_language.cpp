// The device language in the browser: the language the player's browser asks pages for, as the
// phone's locale gives it to an app ("pl" from "pl-PL").
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/platform/platform_language.hpp"

namespace engine::platform {
namespace {

// The browser's first language as a code of letters only, in memory that the caller frees; null when
// it has none. (No `===` or `!==` in JavaScript written here: clang-format splits them.)
EM_JS(char*, BrowserLanguage, (), {
    var tag = (self.navigator && self.navigator.language) || "";
    var language = tag.split("-")[0].toLowerCase();
    if (language.length < 2 || language.length > 8)
        return 0;
    for (var i = 0; i < language.length; ++i)
        if (language[i] < "a" || language[i] > "z")
            return 0;
    var size = lengthBytesUTF8(language) + 1;
    var out = _malloc(size);
    stringToUTF8(language, out, size);
    return out;
});

}  // namespace

std::string QueryPlatformLanguage() {
    char* code = BrowserLanguage();
    if (code == nullptr)
        return "Error";  // as where the locale cannot be asked
    std::string language(code);
    std::free(code);
    return language;
}

}  // namespace engine::platform

#endif
