// Compiled only where a Java VM is reachable: the Android build, and the desktop test that starts a
// real VM (it defines TARROWBY_JNI_BRIDGE). The desktop engine library has no Java bridge and gets
// an empty file here.
#if defined(__ANDROID__) || defined(TARROWBY_JNI_BRIDGE)

#include "engine/platform/jni_locale.hpp"

#include "engine/platform/jni_local_ref.hpp"

namespace engine::platform {
namespace {

constexpr const char* kError = "Error";

}  // namespace

std::string LocaleLanguageFromJni(JNIEnv* env) {
    if (env == nullptr)
        return kError;
    // No JNI call is allowed while an exception is pending; the caller's exception is dropped so
    // that the game is left in a clean state either way.
    if (ClearPendingException(env))
        return kError;

    LocalRef<jclass> localeClass(env, env->FindClass("java/util/Locale"));
    if (ClearPendingException(env) || !localeClass)
        return kError;

    jmethodID getDefault = env->GetStaticMethodID(localeClass.get(), "getDefault", "()Ljava/util/Locale;");
    if (ClearPendingException(env) || getDefault == nullptr)
        return kError;

    LocalRef<jobject> locale(env, env->CallStaticObjectMethod(localeClass.get(), getDefault));
    if (ClearPendingException(env) || !locale)
        return kError;

    jmethodID getLanguage = env->GetMethodID(localeClass.get(), "getLanguage", "()Ljava/lang/String;");
    if (ClearPendingException(env) || getLanguage == nullptr)
        return kError;

    LocalRef<jstring> language(env, static_cast<jstring>(env->CallObjectMethod(locale.get(), getLanguage)));
    if (ClearPendingException(env) || !language)
        return kError;

    const char* chars = env->GetStringUTFChars(language.get(), nullptr);
    const bool failed = ClearPendingException(env) || chars == nullptr;
    std::string result = failed ? kError : chars;
    if (chars != nullptr)
        env->ReleaseStringUTFChars(language.get(), chars);
    return result;
}

}  // namespace engine::platform

#endif
