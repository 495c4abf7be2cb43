#pragma once
#include <jni.h>

namespace engine::platform {

/// Owns one JNI local reference and deletes it when the scope ends, so that every way out of a Java
/// call sequence frees what it made.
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

    /// The reference, still owned by this object.
    T get() const { return ref_; }
    /// True when the reference is not null.
    explicit operator bool() const { return ref_ != nullptr; }

  private:
    JNIEnv* env_;
    T ref_;
};

/// Clears a pending Java exception; true when there was one.
inline bool ClearPendingException(JNIEnv* env) {
    if (env->ExceptionCheck() == JNI_FALSE)
        return false;
    env->ExceptionClear();
    return true;
}

}  // namespace engine::platform
