// Compiled only where a Java VM is reachable: the Android build, and the desktop test that starts a
// real VM (it defines TARROWBY_JNI_BRIDGE). The desktop engine library has no Java bridge and gets
// an empty file here.
#if defined(__ANDROID__) || defined(TARROWBY_JNI_BRIDGE)

#include "engine/platform/jni_locale.hpp"

namespace engine::platform {
namespace {

constexpr const char* kError = "Error";

/// Clears a pending Java exception; true when there was one.
bool ClearPendingException(JNIEnv* env) {
    if (env->ExceptionCheck() == JNI_FALSE)
        return false;
    env->ExceptionClear();
    return true;
}

/// Owns one JNI local reference and deletes it when the scope ends, so that every way out of the
/// query frees what it made.
template <typename T>
class LocalRef {
  public:
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    ~LocalRef() {
        if (ref_ != nullptr)
            env_->DeleteLocalRef(ref_);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

  private:
    JNIEnv* env_;
    T ref_;
};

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
