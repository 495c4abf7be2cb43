// The desktop stand-in for the Java locale: there is no Java bridge off Android, so the language
// reads "Error" and the game shows its English texts (unless an override says otherwise).
#if !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)

#include "engine/platform/platform_language.hpp"

namespace engine::platform {

std::string QueryPlatformLanguage() {
    return "Error";
}

}  // namespace engine::platform

#endif
