// Compiled only where a Java VM is reachable: the Android build, and the desktop test that starts a
// real VM (it defines TARROWBY_JNI_BRIDGE). The desktop engine library has no Java bridge and gets
// an empty file here.
#if defined(__ANDROID__) || defined(TARROWBY_JNI_BRIDGE)

#include "engine/platform/jni_share.hpp"

#include "engine/platform/jni_local_ref.hpp"

namespace engine::platform {
namespace {

constexpr const char* kIntentClass = "android/content/Intent";
constexpr const char* kStringSig = "Ljava/lang/String;";
// setAction(String) and setType(String) both hand the intent back for chaining.
constexpr const char* kStringToIntentSig = "(Ljava/lang/String;)Landroid/content/Intent;";
constexpr const char* kPutExtraSig = "(Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent;";
constexpr const char* kCreateChooserSig =
    "(Landroid/content/Intent;Ljava/lang/CharSequence;)Landroid/content/Intent;";
constexpr const char* kStartActivitySig = "(Landroid/content/Intent;)V";

/// True when the last call failed: it raised (the exception is cleared) or produced nothing.
bool Failed(JNIEnv* env, bool gotNothing) {
    const bool raised = ClearPendingException(env);
    return raised || gotNothing;
}

/// The value of the static String field `name` of `type`, or null (nothing pending) when it cannot
/// be read.
jstring StaticString(JNIEnv* env, jclass type, const char* name) {
    jfieldID field = env->GetStaticFieldID(type, name, kStringSig);
    if (Failed(env, field == nullptr))
        return nullptr;
    auto* value = static_cast<jstring>(env->GetStaticObjectField(type, field));
    if (Failed(env, value == nullptr)) {
        if (value != nullptr)
            env->DeleteLocalRef(value);
        return nullptr;
    }
    return value;
}

/// A Java string holding `text`, or null (nothing pending) when the VM cannot make one.
jstring NewString(JNIEnv* env, const std::string& text) {
    jstring made = env->NewStringUTF(text.c_str());
    if (Failed(env, made == nullptr)) {
        if (made != nullptr)
            env->DeleteLocalRef(made);
        return nullptr;
    }
    return made;
}

/// Calls the intent method `name` with `signature`, dropping the intent it hands back; false when
/// the method is missing or raised.
template <typename... Args>
bool CallIntentMethod(JNIEnv* env, jclass type, jobject intent, const char* name, const char* signature,
                      Args... args) {
    jmethodID method = env->GetMethodID(type, name, signature);
    if (Failed(env, method == nullptr))
        return false;
    LocalRef<jobject> self(env, env->CallObjectMethod(intent, method, args...));
    // The returned intent only serves chaining; a null one is no failure.
    return !Failed(env, false);
}

}  // namespace

ShareStep ShareTextThroughJni(JNIEnv* env, const ActivitySource& activity, const std::string& title,
                              const std::string& text) {
    if (env == nullptr)
        return ShareStep::kIntentClass;
    // No JNI call is allowed while an exception is pending; the caller's exception is dropped so
    // that the game is left in a clean state either way.
    if (ClearPendingException(env))
        return ShareStep::kIntentClass;

    LocalRef<jclass> intentClass(env, env->FindClass(kIntentClass));
    if (Failed(env, !intentClass))
        return ShareStep::kIntentClass;

    jmethodID create = env->GetMethodID(intentClass.get(), "<init>", "()V");
    if (Failed(env, create == nullptr))
        return ShareStep::kNewIntent;
    LocalRef<jobject> intent(env, env->NewObject(intentClass.get(), create));
    if (Failed(env, !intent))
        return ShareStep::kNewIntent;

    {
        LocalRef<jstring> actionSend(env, StaticString(env, intentClass.get(), "ACTION_SEND"));
        if (!actionSend || !CallIntentMethod(env, intentClass.get(), intent.get(), "setAction",
                                             kStringToIntentSig, actionSend.get()))
            return ShareStep::kSetAction;
    }
    {
        LocalRef<jstring> extraText(env, StaticString(env, intentClass.get(), "EXTRA_TEXT"));
        if (!extraText)
            return ShareStep::kPutExtra;
        LocalRef<jstring> value(env, NewString(env, text));
        if (!value || !CallIntentMethod(env, intentClass.get(), intent.get(), "putExtra", kPutExtraSig,
                                        extraText.get(), value.get()))
            return ShareStep::kPutExtra;
    }
    {
        LocalRef<jstring> plainText(env, NewString(env, "text/plain"));
        if (!plainText || !CallIntentMethod(env, intentClass.get(), intent.get(), "setType",
                                            kStringToIntentSig, plainText.get()))
            return ShareStep::kSetType;
    }

    LocalRef<jobject> running(env, activity ? activity(env) : nullptr);
    if (Failed(env, !running))
        return ShareStep::kActivity;

    jmethodID createChooser = env->GetStaticMethodID(intentClass.get(), "createChooser", kCreateChooserSig);
    if (Failed(env, createChooser == nullptr))
        return ShareStep::kCreateChooser;
    LocalRef<jstring> chooserTitle(env, NewString(env, title));
    if (!chooserTitle)
        return ShareStep::kCreateChooser;
    LocalRef<jobject> chooser(
        env, env->CallStaticObjectMethod(intentClass.get(), createChooser, intent.get(), chooserTitle.get()));
    if (Failed(env, !chooser))
        return ShareStep::kCreateChooser;

    LocalRef<jclass> activityClass(env, env->GetObjectClass(running.get()));
    if (Failed(env, !activityClass))
        return ShareStep::kStartActivity;
    jmethodID startActivity = env->GetMethodID(activityClass.get(), "startActivity", kStartActivitySig);
    if (Failed(env, startActivity == nullptr))
        return ShareStep::kStartActivity;
    env->CallVoidMethod(running.get(), startActivity, chooser.get());
    if (Failed(env, false))
        return ShareStep::kStartActivity;
    return ShareStep::kShown;
}

}  // namespace engine::platform

#endif
