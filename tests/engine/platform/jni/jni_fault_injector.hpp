#pragma once
#include <jni.h>

#include <string>
#include <vector>

/// Stands between code under test and a real JNI environment for its lifetime: the environment's
/// function table is swapped for one that forwards to the VM, makes one chosen step of the locale
/// query (or the n-th call of one JNI function) fail the way a VM fails, and counts the local
/// references and string pins handed out.
class JniFaultInjector {
  public:
    enum class Fault {
        kNone,
        kClassNotFound,       // FindClass raises NoClassDefFoundError
        kGetDefaultMissing,   // GetStaticMethodID raises NoSuchMethodError
        kGetDefaultThrows,    // the static call raises an exception
        kGetDefaultNull,      // the static call returns null
        kGetLanguageMissing,  // GetMethodID raises NoSuchMethodError
        kGetLanguageThrows,   // the instance call raises an exception
        kGetLanguageNull,     // the instance call returns null
        kStringCharsFail,     // GetStringUTFChars runs out of memory
        kLanguageReplaced,    // the instance call returns `replacement` instead
    };

    /// The JNI functions that the call-counting form can strike (each with its V and A forms).
    enum class Call {
        kFindClass,
        kGetMethodID,
        kGetStaticMethodID,
        kGetStaticFieldID,
        kGetStaticObjectField,
        kNewObject,
        kNewStringUTF,
        kCallObjectMethod,
        kCallStaticObjectMethod,
        kCallVoidMethod,
        kGetObjectClass,
        kCount,
    };
    /// How a struck call fails. Lookups (FindClass, Get*ID) always fail as the VM does: they raise
    /// and return null. Other calls are not made at all and either raise or just return null.
    enum class Failure { kThrows, kReturnsNull };

    /// Installs on `env` (one injector at a time); `replacement` is used by kLanguageReplaced.
    JniFaultInjector(JNIEnv* env, Fault fault, std::string replacement = {});
    /// Installs on `env` and makes the `ordinal`-th call (counted from 1) of `call` fail with
    /// `failure`; every other call passes through.
    JniFaultInjector(JNIEnv* env, Call call, int ordinal, Failure failure);
    /// Puts the VM's own function table back.
    ~JniFaultInjector();
    JniFaultInjector(const JniFaultInjector&) = delete;
    JniFaultInjector& operator=(const JniFaultInjector&) = delete;

    /// Local references handed to the code under test and not deleted by it.
    int liveLocalRefs() const { return static_cast<int>(live_.size()); }
    /// DeleteLocalRef calls on references this injector did not hand out.
    int strayDeletes() const { return strayDeletes_; }
    /// GetStringUTFChars results not yet released.
    int pinnedStrings() const { return pinned_; }
    /// True when the chosen fault was actually reached (the query got as far as that step).
    bool faultReached() const { return faultReached_; }

  private:
    friend struct JniFaultHooks;

    JNIEnv* env_;
    const JNINativeInterface_* vm_;
    JNINativeInterface_ table_;
    Fault fault_;
    std::string replacement_;
    std::vector<jobject> live_;
    int strayDeletes_ = 0;
    int pinned_ = 0;
    bool faultReached_ = false;
    Call strikeCall_ = Call::kCount;
    int strikeOrdinal_ = 0;
    Failure strikeFailure_ = Failure::kThrows;
    int calls_[static_cast<int>(Call::kCount)] = {};
};
