// The device language on Android: SDL's Java activity hands out the JNI environment of the calling
// thread, and the default Java locale is asked through it.
#include <SDL_system.h>

#include "engine/platform/jni_locale.hpp"
#include "engine/platform/platform_language.hpp"

namespace engine::platform {

std::string QueryPlatformLanguage() {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (env == nullptr)
        return "Error";
    return LocaleLanguageFromJni(env);
}

}  // namespace engine::platform
