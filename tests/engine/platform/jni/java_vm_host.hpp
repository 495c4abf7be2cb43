#pragma once
#include <gtest/gtest.h>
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

    /// Destroys the process's VM, if one started; call it once every test has run, before main
    /// returns. Left running, the VM's own threads (a JIT compiler still busy with the methods a test
    /// called a thousand times, the collector) go on while exit() tears down the C++ runtime and the
    /// loaded libraries under them, and now and then the VM dies of it with an abort after the tests
    /// passed. DestroyJavaVM brings those threads to a stop first. False, with the reason on stderr,
    /// when the VM refused.
    static bool Shutdown();

  private:
    JavaVmHost() = default;
    void Launch(const std::vector<std::string>& options);

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    std::string problem_;
    bool noJdk_ = false;
};

/// The options every JVM test starts with: the VM's language, JNI call checks, no signal handlers of
/// its own, a small serial-collected heap and no performance-data file.
inline std::vector<std::string> CheckedVmOptions(const std::string& language) {
    return {"-Duser.language=" + language,
            "-Xcheck:jni",
            "-Xrs",
            "-Xmx64m",
            "-XX:+UseSerialGC",
            "-XX:-UsePerfData"};
}

/// A test on the process's Java VM: starts it with the options the test gives, skips when the machine
/// has no JDK, and fails a test that leaves a Java exception pending or makes the VM warn.
class JavaVmTest : public ::testing::Test {
  protected:
    /// The VM's options; only the first test of the process starts the VM.
    virtual std::vector<std::string> StartOptions() const = 0;

    void SetUp() override {
        const JavaVmHost& host = JavaVmHost::Start(StartOptions());
        if (host.noJdk())
            GTEST_SKIP() << "SKIPPED: " << host.problem();
        ASSERT_NE(host.env(), nullptr) << host.problem();
        env_ = host.env();
        JavaVmHost::TakeVmOutput();  // start-up chatter is not the test's doing
    }

    void TearDown() override {
        if (env_ == nullptr)
            return;
        EXPECT_EQ(env_->ExceptionCheck(), JNI_FALSE) << "a Java exception was left pending";
        env_->ExceptionClear();
        const std::string vmOutput = JavaVmHost::TakeVmOutput();
        EXPECT_EQ(vmOutput.find("WARNING"), std::string::npos) << "the VM reported:\n"
                                                               << vmOutput.substr(0, 2000);
    }

    JNIEnv* env_ = nullptr;
};
