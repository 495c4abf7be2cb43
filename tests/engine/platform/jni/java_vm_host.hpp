#pragma once
#include <jni.h>

#include <string>
#include <vector>

/// The one Java VM of a test process, started from a JDK found on the machine (libjvm.so is opened
/// at run time, nothing links against it), so that a machine without a JDK can skip instead of
/// failing to load. Everything the VM prints goes into a log that tests can read.
class JavaVmHost {
  public:
    /// Starts the VM with `options` on the first call; later calls return the same host and ignore
    /// their options, since a process can hold only one VM.
    static JavaVmHost& Start(const std::vector<std::string>& options);

    /// The main thread's JNI environment, or null when the VM did not start.
    JNIEnv* env() const { return env_; }
    /// Why there is no VM: "no JDK ..." when none was found, otherwise the start failure.
    const std::string& problem() const { return problem_; }
    /// True when the VM is missing because the machine has no usable JDK.
    bool noJdk() const { return noJdk_; }

    /// What the VM printed (warnings, -Xcheck:jni reports) since the last TakeVmOutput().
    static std::string TakeVmOutput();

  private:
    JavaVmHost() = default;
    void Launch(const std::vector<std::string>& options);

    JNIEnv* env_ = nullptr;
    std::string problem_;
    bool noJdk_ = false;
};
