#include "java_vm_host.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace {

// What the VM printed. Any of the VM's threads may print, at any time until the VM is destroyed, so
// the text is guarded and never destroyed itself (a message late at exit must not meet a freed string).
struct VmOutput {
    std::mutex lock;
    std::string text;
};
VmOutput& TheVmOutput() {
    static VmOutput* output = new VmOutput();
    return *output;
}

JavaVmHost* g_host = nullptr;

// The VM routes all its messages through this hook (the "vfprintf" start option); they are kept
// for the tests and echoed to stderr for the person reading the log.
jint JNICALL CaptureVmOutput(FILE* /*stream*/, const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char buffer[2048];
    const int length = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (length > 0) {
        const std::string text(buffer, std::min<size_t>(static_cast<size_t>(length), sizeof buffer - 1));
        VmOutput& out = TheVmOutput();
        std::lock_guard<std::mutex> guard(out.lock);
        out.text += text;
        std::fputs(text.c_str(), stderr);
    }
    return length;
}

// Where a JDK keeps its VM: $JAVA_HOME first, then the JDK found when the build was configured,
// then every JDK under /usr/lib/jvm in name order.
std::vector<std::filesystem::path> LibjvmCandidates() {
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    if (const char* home = std::getenv("JAVA_HOME"); home != nullptr && *home != '\0') {
        candidates.push_back(fs::path(home) / "lib/server/libjvm.so");
    }
#ifdef TARROWBY_CONFIGURED_LIBJVM
    candidates.emplace_back(TARROWBY_CONFIGURED_LIBJVM);
#endif
    std::vector<fs::path> installed;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/usr/lib/jvm", error)) {
        installed.push_back(entry.path() / "lib/server/libjvm.so");
    }
    std::sort(installed.begin(), installed.end());
    candidates.insert(candidates.end(), installed.begin(), installed.end());
    return candidates;
}

using CreateJavaVmFn = jint(JNICALL*)(JavaVM**, void**, void*);

}  // namespace

JavaVmHost& JavaVmHost::Start(const std::vector<std::string>& options) {
    static JavaVmHost* host = [&] {
        auto* started = new JavaVmHost();  // lives as long as the process, like the VM
        started->Launch(options);
        g_host = started;
        return started;
    }();
    return *host;
}

std::string JavaVmHost::TakeVmOutput() {
    VmOutput& out = TheVmOutput();
    std::lock_guard<std::mutex> guard(out.lock);
    std::string output;
    output.swap(out.text);
    return output;
}

bool JavaVmHost::Shutdown() {
    if (g_host == nullptr || g_host->vm_ == nullptr)
        return true;
    JavaVM* vm = g_host->vm_;
    g_host->vm_ = nullptr;
    g_host->env_ = nullptr;
    const jint status = vm->DestroyJavaVM();
    if (status != JNI_OK) {
        std::fprintf(stderr, "DestroyJavaVM failed with code %d\n", static_cast<int>(status));
        return false;
    }
    return true;
}

void JavaVmHost::Launch(const std::vector<std::string>& options) {
    void* library = nullptr;
    std::string tried;
    for (const auto& candidate : LibjvmCandidates()) {
        std::error_code error;
        if (!std::filesystem::exists(candidate, error))
            continue;
        library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library != nullptr)
            break;
        tried += "\n  " + candidate.string() + ": " + dlerror();
    }
    if (library == nullptr) {
        noJdk_ = true;
        problem_ =
            "no JDK: no loadable libjvm.so in $JAVA_HOME/lib/server or /usr/lib/jvm/*/lib/server" + tried;
        return;
    }
    auto createJavaVm = reinterpret_cast<CreateJavaVmFn>(dlsym(library, "JNI_CreateJavaVM"));
    if (createJavaVm == nullptr) {
        noJdk_ = true;
        problem_ = "no JDK: libjvm.so has no JNI_CreateJavaVM";
        return;
    }

    std::vector<JavaVMOption> vmOptions;
    for (const auto& option : options) {
        vmOptions.push_back({const_cast<char*>(option.c_str()), nullptr});
    }
    vmOptions.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&CaptureVmOutput)});

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    void* env = nullptr;
    const jint status = createJavaVm(&vm, &env, &args);
    if (status != JNI_OK) {
        problem_ = "JNI_CreateJavaVM failed with code " + std::to_string(status);
        return;
    }
    vm_ = vm;
    env_ = static_cast<JNIEnv*>(env);
}
