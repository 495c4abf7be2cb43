/*
 * Puts a changed copy of the JNI function table into a JNIEnv, so that native code runs against
 * the real VM while chosen calls fail. A fault is picked either by name, striking wherever its
 * hook asks for it, or as the nth call of one kind. The hooks decide whether to fail, forward to
 * the VM's saved table, and keep count of the local references and string characters handed out.
 * They are static functions that reach the injector through one global, so only one injector can
 * exist at a time, and its destructor puts the VM's table back.
 */
#include "jni_fault_injector.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace {
// JNI table entries are plain function pointers with no room for an object, so the hooks find
// their injector here. It is set for as long as the hooks are installed.
JniFaultInjector* g_active = nullptr;
// How many hooked calls are under way. While the VM runs one, the JDK's own native code may call
// back through the same table (class loading does); those calls are the VM's business and pass
// straight through, uncounted and unharmed.
int g_depth = 0;

// Marks a hooked call as under way for the length of a scope, so the depth is right again on every
// return path. A hook must open it before it asks Strike(), Hit() or Track(), since Nested()
// relies on it.
struct InVm {
    InVm() { ++g_depth; }
    ~InVm() { --g_depth; }
    // A copy would lower the depth a second time without having raised it.
    InVm(const InVm&) = delete;
    InVm& operator=(const InVm&) = delete;
};
}  // namespace

// The replacement JNI functions. Each forwards to the VM's own table, so the VM sees the real
// environment and runs its own checks (-Xcheck:jni) on every call.
struct JniFaultHooks {
    using Fault = JniFaultInjector::Fault;
    using Call = JniFaultInjector::Call;
    using Failure = JniFaultInjector::Failure;

    static JniFaultInjector& I() { return *g_active; }
    // The VM's own table. Calling through `env` instead would land in the hooks again.
    static const JNINativeInterface_& Vm() { return *g_active->vm_; }
    // The asking hook has already raised the depth to 1 itself, so only a value above 1 means a
    // call from within another one.
    static bool Nested() { return g_depth > 1; }

    // Unlike Strike(), this keeps no count: the fault strikes at each matching call for as long as
    // the injector lives. faultReached_ records that it came up at all.
    static bool Hit(Fault fault) {
        if (Nested() || I().fault_ != fault)
            return false;
        I().faultReached_ = true;
        return true;
    }

    // Counts a call of `call` made by the code under test; true when it is the one to strike.
    static bool Strike(Call call) {
        if (Nested())
            return false;
        // Counted before the comparison, so ordinals start at 1: with ordinal 2 the first call
        // passes, the second is struck and the third passes again.
        int& made = I().calls_[static_cast<int>(call)];
        ++made;
        if (call != I().strikeCall_ || made != I().strikeOrdinal_)
            return false;
        I().faultReached_ = true;
        return true;
    }

    template <typename T>
    static T Track(T ref) {
        // Null is no reference, and a nested call's result belongs to the JDK code that made the
        // call, so neither is recorded.
        if (ref != nullptr && !Nested())
            I().live_.push_back(ref);
        return ref;
    }

    // Raises a fresh Java exception of `className`, as a failing VM call would leave it.
    static void Throw(JNIEnv* env, const char* className) {
        // Made through Vm(), so this class reference stays out of live_ and is not mistaken for
        // one the tested code has to delete.
        jclass type = Vm().FindClass(env, className);
        if (type == nullptr)
            return;  // FindClass has raised its own error, which serves as well
        Vm().ThrowNew(env, type, "injected by the test");
        // JNI allows DeleteLocalRef while an exception is pending, so the order of these two calls
        // is fine.
        Vm().DeleteLocalRef(env, type);
    }

    // Drops a real call's result and, for "throws", raises in its place.
    static jobject Fail(JNIEnv* env, jobject real, bool raise) {
        // The tested code never sees this reference and so could not delete it. It has not been
        // through Track() yet, so live_ needs no change.
        if (real != nullptr)
            Vm().DeleteLocalRef(env, real);
        if (raise)
            Throw(env, "java/lang/IllegalStateException");
        return nullptr;
    }

    // A struck call that is not a lookup: it is not made, and fails as the injector was told.
    static std::nullptr_t Refuse(JNIEnv* env) {
        // Any other failure kind leaves just the null result, with no exception pending. The
        // nullptr_t return type lets hooks for jobject, jclass and jstring all return this
        // directly.
        if (I().strikeFailure_ == Failure::kThrows)
            Throw(env, "java/lang/IllegalStateException");
        return nullptr;
    }

    // A lookup is made to fail by asking the VM for a name that does not exist, so the VM raises
    // its own genuine error. strikeFailure_ plays no part in lookups.
    static jclass JNICALL FindClass(JNIEnv* env, const char* name) {
        InVm inVm;
        if (Strike(Call::kFindClass) || Hit(Fault::kClassNotFound))
            name = "tarrowby/test/NoSuchClass";
        return Track(Vm().FindClass(env, name));
    }

    // Fails by a wrong name, as FindClass does. Method and field IDs are not references, so the
    // result is not tracked.
    static jmethodID JNICALL GetStaticMethodID(JNIEnv* env, jclass type, const char* name, const char* sig) {
        InVm inVm;
        if (Strike(Call::kGetStaticMethodID) || Hit(Fault::kGetDefaultMissing))
            name = "noSuchStaticMethod";
        return Vm().GetStaticMethodID(env, type, name, sig);
    }

    static jmethodID JNICALL GetMethodID(JNIEnv* env, jclass type, const char* name, const char* sig) {
        InVm inVm;
        if (Strike(Call::kGetMethodID) || Hit(Fault::kGetLanguageMissing))
            name = "noSuchMethod";
        return Vm().GetMethodID(env, type, name, sig);
    }

    static jfieldID JNICALL GetStaticFieldID(JNIEnv* env, jclass type, const char* name, const char* sig) {
        InVm inVm;
        if (Strike(Call::kGetStaticFieldID))
            name = "noSuchStaticField";
        return Vm().GetStaticFieldID(env, type, name, sig);
    }

    static jobject JNICALL GetStaticObjectField(JNIEnv* env, jclass type, jfieldID field) {
        InVm inVm;
        if (Strike(Call::kGetStaticObjectField))
            return Refuse(env);
        return Track(Vm().GetStaticObjectField(env, type, field));
    }

    // The V and A forms share one count, so an ordinal means the nth object made, whichever form
    // makes it.
    static jobject JNICALL NewObjectV(JNIEnv* env, jclass type, jmethodID method, va_list args) {
        InVm inVm;
        if (Strike(Call::kNewObject))
            return Refuse(env);
        return Track(Vm().NewObjectV(env, type, method, args));
    }
    static jobject JNICALL NewObjectA(JNIEnv* env, jclass type, jmethodID method, const jvalue* args) {
        InVm inVm;
        if (Strike(Call::kNewObject))
            return Refuse(env);
        return Track(Vm().NewObjectA(env, type, method, args));
    }
    static jobject JNICALL NewObject(JNIEnv* env, jclass type, jmethodID method, ...) {
        // forwards to the V form, which does the work
        va_list args;
        // No InVm is opened here: it would raise the depth to 1, and the V hook would then take
        // this call for a nested one and neither count nor strike it.
        va_start(args, method);
        jobject result = NewObjectV(env, type, method, args);
        va_end(args);
        return result;
    }

    static jstring JNICALL NewStringUTF(JNIEnv* env, const char* chars) {
        InVm inVm;
        if (Strike(Call::kNewStringUTF))
            return Refuse(env);
        return Track(Vm().NewStringUTF(env, chars));
    }

    static void JNICALL CallVoidMethodV(JNIEnv* env, jobject target, jmethodID method, va_list args) {
        InVm inVm;
        if (Strike(Call::kCallVoidMethod)) {
            // There is no result to spoil, so without an exception a struck void call is simply
            // skipped.
            Refuse(env);
            return;
        }
        Vm().CallVoidMethodV(env, target, method, args);
    }
    static void JNICALL CallVoidMethodA(JNIEnv* env, jobject target, jmethodID method, const jvalue* args) {
        InVm inVm;
        if (Strike(Call::kCallVoidMethod)) {
            Refuse(env);
            return;
        }
        Vm().CallVoidMethodA(env, target, method, args);
    }
    static void JNICALL CallVoidMethod(JNIEnv* env, jobject target, jmethodID method, ...) {
        // forwards to the V form, which does the work
        va_list args;
        va_start(args, method);
        CallVoidMethodV(env, target, method, args);
        va_end(args);
    }

    // Unlike a struck call, a named fault comes after the real call: the Java method has run and
    // only its outcome is replaced. The method itself is not looked at, so the fault applies to
    // whichever static call comes through here.
    static jobject AfterStaticCall(JNIEnv* env, jobject real) {
        // An exception raised by the method itself is passed on untouched. Throw() could not work
        // on top of it, as FindClass must not be called with an exception pending.
        if (Vm().ExceptionCheck(env) == JNI_TRUE)
            return Track(real);
        if (Hit(Fault::kGetDefaultThrows))
            return Fail(env, real, true);
        if (Hit(Fault::kGetDefaultNull))
            return Fail(env, real, false);
        return Track(real);
    }

    // The same for instance calls, with one more fault that swaps the result for another string.
    static jobject AfterInstanceCall(JNIEnv* env, jobject real) {
        if (Vm().ExceptionCheck(env) == JNI_TRUE)
            return Track(real);
        if (Hit(Fault::kGetLanguageThrows))
            return Fail(env, real, true);
        if (Hit(Fault::kGetLanguageNull))
            return Fail(env, real, false);
        if (Hit(Fault::kLanguageReplaced)) {
            // Used only to drop the real result; the string made next takes its place and is
            // tracked, so the caller has to delete it like the original.
            Fail(env, real, false);
            return Track(Vm().NewStringUTF(env, I().replacement_.c_str()));
        }
        return Track(real);
    }

    static jobject JNICALL CallStaticObjectMethodV(JNIEnv* env, jclass type, jmethodID method, va_list args) {
        InVm inVm;
        if (Strike(Call::kCallStaticObjectMethod))
            return Refuse(env);
        return AfterStaticCall(env, Vm().CallStaticObjectMethodV(env, type, method, args));
    }
    static jobject JNICALL CallStaticObjectMethodA(JNIEnv* env, jclass type, jmethodID method,
                                                   const jvalue* args) {
        InVm inVm;
        if (Strike(Call::kCallObjectMethod))
            return Refuse(env);
        if (Strike(Call::kCallStaticObjectMethod))
            return Refuse(env);
        return AfterStaticCall(env, Vm().CallStaticObjectMethodA(env, type, method, args));
    }
    static jobject JNICALL CallStaticObjectMethod(JNIEnv* env, jclass type, jmethodID method, ...) {
        // forwards to the V form, which does the work
        va_list args;
        va_start(args, method);
        jobject result = CallStaticObjectMethodV(env, type, method, args);
        va_end(args);
        return result;
    }

    static jobject JNICALL CallObjectMethodV(JNIEnv* env, jobject target, jmethodID method, va_list args) {
        InVm inVm;
        if (Strike(Call::kCallObjectMethod))
            return Refuse(env);
        return AfterInstanceCall(env, Vm().CallObjectMethodV(env, target, method, args));
    }
    static jobject JNICALL CallObjectMethodA(JNIEnv* env, jobject target, jmethodID method,
                                             const jvalue* args) {
        InVm inVm;
        if (Strike(Call::kCallObjectMethod))
            return Refuse(env);
        return AfterInstanceCall(env, Vm().CallObjectMethodA(env, target, method, args));
    }
    static jobject JNICALL CallObjectMethod(JNIEnv* env, jobject target, jmethodID method, ...) {
        // forwards to the V form, which does the work
        va_list args;
        va_start(args, method);
        jobject result = CallObjectMethodV(env, target, method, args);
        va_end(args);
        return result;
    }

    // Other ways to come by a local reference, counted so that no leak slips past.
    static jthrowable JNICALL ExceptionOccurred(JNIEnv* env) {
        // Never struck, only tracked: the throwable it returns is a local reference like any
        // other.
        InVm inVm;
        return Track(Vm().ExceptionOccurred(env));
    }
    static jclass JNICALL GetObjectClass(JNIEnv* env, jobject target) {
        InVm inVm;
        if (Strike(Call::kGetObjectClass))
            return Refuse(env);
        return Track(Vm().GetObjectClass(env, target));
    }
    static jobject JNICALL NewLocalRef(JNIEnv* env, jobject ref) {
        InVm inVm;
        return Track(Vm().NewLocalRef(env, ref));
    }

    static void JNICALL DeleteLocalRef(JNIEnv* env, jobject ref) {
        InVm inVm;
        if (ref != nullptr && !Nested()) {
            // Finds the reference by its handle value. The entry has to go now, because the VM may
            // give the same value to a later reference.
            auto& live = I().live_;
            auto found = std::find(live.begin(), live.end(), ref);
            if (found == live.end()) {
                // A reference that was not recorded, or was deleted before, is counted here and
                // still forwarded below, so the VM's own checks see it too.
                ++I().strayDeletes_;
            } else {
                live.erase(found);
            }
        }
        Vm().DeleteLocalRef(env, ref);
    }

    static const char* JNICALL GetStringUTFChars(JNIEnv* env, jstring text, jboolean* isCopy) {
        InVm inVm;
        if (Hit(Fault::kStringCharsFail)) {
            // Fails as the VM does when memory runs out: null with the error pending. Nothing is
            // pinned, so the count stays as it is.
            Throw(env, "java/lang/OutOfMemoryError");
            return nullptr;
        }
        const char* chars = Vm().GetStringUTFChars(env, text, isCopy);
        // Only characters really handed out count, so a matching release brings pinned_ back to
        // where it was.
        if (chars != nullptr && !Nested())
            ++I().pinned_;
        return chars;
    }

    static void JNICALL ReleaseStringUTFChars(JNIEnv* env, jstring text, const char* chars) {
        InVm inVm;
        if (!Nested())
            --I().pinned_;
        Vm().ReleaseStringUTFChars(env, text, chars);
    }
};

JniFaultInjector::JniFaultInjector(JNIEnv* env, Call call, int ordinal, Failure failure)
    : JniFaultInjector(env, Fault::kNone) {
    // The table is already installed by now, but no JNI call is made before these fields are set.
    // Fault::kNone keeps the named faults out, as no hook asks for it.
    strikeCall_ = call;
    strikeOrdinal_ = ordinal;
    strikeFailure_ = failure;
}

JniFaultInjector::JniFaultInjector(JNIEnv* env, Fault fault, std::string replacement)
    : env_(env),
      vm_(env->functions),
      table_(*env->functions),
      fault_(fault),
      replacement_(std::move(replacement)) {
    // Thrown before any global or the environment is touched, so the injector already in place
    // keeps working. The destructor does not run for an object whose constructor threw.
    if (g_active != nullptr)
        throw std::logic_error("one JniFaultInjector at a time");
    g_active = this;
    // table_ began as a copy of the VM's table, so entries not replaced here go straight to the
    // VM. The variadic, V and A forms are all replaced because jni.h's C++ wrappers call the V
    // form while C-style code may use the others.
    table_.FindClass = &JniFaultHooks::FindClass;
    table_.GetStaticMethodID = &JniFaultHooks::GetStaticMethodID;
    table_.GetMethodID = &JniFaultHooks::GetMethodID;
    table_.CallStaticObjectMethod = &JniFaultHooks::CallStaticObjectMethod;
    table_.CallStaticObjectMethodV = &JniFaultHooks::CallStaticObjectMethodV;
    table_.CallStaticObjectMethodA = &JniFaultHooks::CallStaticObjectMethodA;
    table_.CallObjectMethod = &JniFaultHooks::CallObjectMethod;
    table_.CallObjectMethodV = &JniFaultHooks::CallObjectMethodV;
    table_.CallObjectMethodA = &JniFaultHooks::CallObjectMethodA;
    table_.GetStaticFieldID = &JniFaultHooks::GetStaticFieldID;
    table_.GetStaticObjectField = &JniFaultHooks::GetStaticObjectField;
    table_.NewObject = &JniFaultHooks::NewObject;
    table_.NewObjectV = &JniFaultHooks::NewObjectV;
    table_.NewObjectA = &JniFaultHooks::NewObjectA;
    table_.NewStringUTF = &JniFaultHooks::NewStringUTF;
    table_.CallVoidMethod = &JniFaultHooks::CallVoidMethod;
    table_.CallVoidMethodV = &JniFaultHooks::CallVoidMethodV;
    table_.CallVoidMethodA = &JniFaultHooks::CallVoidMethodA;
    table_.ExceptionOccurred = &JniFaultHooks::ExceptionOccurred;
    table_.GetObjectClass = &JniFaultHooks::GetObjectClass;
    table_.NewLocalRef = &JniFaultHooks::NewLocalRef;
    table_.DeleteLocalRef = &JniFaultHooks::DeleteLocalRef;
    table_.GetStringUTFChars = &JniFaultHooks::GetStringUTFChars;
    table_.ReleaseStringUTFChars = &JniFaultHooks::ReleaseStringUTFChars;
    // Comes last, when the table is filled and g_active is set. The environment now points into
    // this object, so the object must stay where it is until its destructor has run.
    env_->functions = &table_;
}

JniFaultInjector::~JniFaultInjector() {
    // Restored before g_active is cleared, because a hook reached after that would follow a null
    // pointer.
    env_->functions = vm_;
    g_active = nullptr;
}
