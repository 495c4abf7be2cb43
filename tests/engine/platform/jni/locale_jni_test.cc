// The device-language query against a real Java VM. One VM per process, so the language it starts
// with comes from the command line (--language=pl --country=DE); the build registers one run per
// language. Runs with -Xcheck:jni, and any warning the VM prints fails the test that caused it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/jni_locale.hpp"
#include "java_vm_host.hpp"
#include "jni_fault_injector.hpp"

namespace {

using engine::platform::LocaleLanguageFromJni;
using Fault = JniFaultInjector::Fault;

// The locale the VM starts with, from the command line.
std::string g_language = "en";
std::string g_country;

const std::string& VmLanguage() {
    return g_language;
}

std::vector<std::string> VmOptions() {
    std::vector<std::string> options = CheckedVmOptions(g_language);
    if (!g_country.empty())
        options.push_back("-Duser.country=" + g_country);
    return options;
}

class LocaleJni : public JavaVmTest {
  protected:
    std::vector<std::string> StartOptions() const override { return VmOptions(); }

    // Sets Java's default locale to `new Locale(language)`; false if Java refused.
    bool SetDefaultLocale(const std::string& language) {
        jclass type = env_->FindClass("java/util/Locale");
        jmethodID create = env_->GetMethodID(type, "<init>", "(Ljava/lang/String;)V");
        jmethodID setDefault = env_->GetStaticMethodID(type, "setDefault", "(Ljava/util/Locale;)V");
        jstring code = env_->NewStringUTF(language.c_str());
        jobject locale = env_->NewObject(type, create, code);
        env_->CallStaticVoidMethod(type, setDefault, locale);
        const bool ok = env_->ExceptionCheck() == JNI_FALSE;
        env_->DeleteLocalRef(locale);
        env_->DeleteLocalRef(code);
        env_->DeleteLocalRef(type);
        return ok;
    }
};

TEST_F(LocaleJni, ReportsTheLanguageTheVmStartedWith) {
    EXPECT_EQ(LocaleLanguageFromJni(env_), VmLanguage());
}

TEST_F(LocaleJni, AsksTheDefaultLocaleAfreshOnEveryCall) {
    for (const char* language : {"de", "pl", "en", ""}) {
        ASSERT_TRUE(SetDefaultLocale(language));
        EXPECT_EQ(LocaleLanguageFromJni(env_), language) << "default locale \"" << language << '"';
    }
    ASSERT_TRUE(SetDefaultLocale(VmLanguage()));
}

TEST_F(LocaleJni, ManyCallsLeaveNoLocalReferences) {
    // A leaked reference per call would pass the VM's local capacity within a few dozen calls, and
    // -Xcheck:jni reports that as a warning, which fails the test.
    ASSERT_EQ(env_->PushLocalFrame(16), JNI_OK);
    int wrong = 0;
    for (int call = 0; call < 1000; ++call) {
        if (LocaleLanguageFromJni(env_) != VmLanguage())
            ++wrong;
    }
    env_->PopLocalFrame(nullptr);
    EXPECT_EQ(wrong, 0);
}

TEST_F(LocaleJni, PendingExceptionGivesErrorAndIsCleared) {
    jclass type = env_->FindClass("java/lang/RuntimeException");
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(env_->ThrowNew(type, "raised before the query"), 0);
    env_->DeleteLocalRef(type);

    EXPECT_EQ(LocaleLanguageFromJni(env_), "Error");
    EXPECT_EQ(env_->ExceptionCheck(), JNI_FALSE);
    EXPECT_EQ(LocaleLanguageFromJni(env_), VmLanguage()) << "the next call must ask again";
}

TEST_F(LocaleJni, NullEnvironmentGivesError) {
    EXPECT_EQ(LocaleLanguageFromJni(nullptr), "Error");
}

TEST_F(LocaleJni, EveryFailingStepGivesErrorAndCleansUp) {
    const struct {
        Fault fault;
        const char* name;
    } cases[] = {
        {Fault::kClassNotFound, "class not found"},
        {Fault::kGetDefaultMissing, "getDefault not found"},
        {Fault::kGetDefaultThrows, "getDefault throws"},
        {Fault::kGetDefaultNull, "getDefault returns null"},
        {Fault::kGetLanguageMissing, "getLanguage not found"},
        {Fault::kGetLanguageThrows, "getLanguage throws"},
        {Fault::kGetLanguageNull, "getLanguage returns null"},
        {Fault::kStringCharsFail, "string characters out of memory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string language;
        {
            JniFaultInjector injector(env_, c.fault);
            language = LocaleLanguageFromJni(env_);
            EXPECT_TRUE(injector.faultReached());
            EXPECT_EQ(injector.liveLocalRefs(), 0);
            EXPECT_EQ(injector.strayDeletes(), 0);
            EXPECT_EQ(injector.pinnedStrings(), 0);
        }
        EXPECT_EQ(language, "Error");
        EXPECT_EQ(env_->ExceptionCheck(), JNI_FALSE);
        env_->ExceptionClear();
        EXPECT_EQ(LocaleLanguageFromJni(env_), VmLanguage()) << "a failure must leave nothing behind";
    }
}

TEST_F(LocaleJni, SuccessfulQueryFreesWhatItMade) {
    JniFaultInjector injector(env_, Fault::kNone);
    EXPECT_EQ(LocaleLanguageFromJni(env_), VmLanguage());
    EXPECT_EQ(injector.liveLocalRefs(), 0);
    EXPECT_EQ(injector.strayDeletes(), 0);
    EXPECT_EQ(injector.pinnedStrings(), 0);
}

TEST_F(LocaleJni, ReturnsJavasStringUnchanged) {
    for (const char* reported : {"PL", " pl", "pl_PL", "", "Error"}) {
        JniFaultInjector injector(env_, Fault::kLanguageReplaced, reported);
        EXPECT_EQ(LocaleLanguageFromJni(env_), reported);
        EXPECT_EQ(injector.liveLocalRefs(), 0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--language=")) {
            g_language = arg.substr(arg.find('=') + 1);
        } else if (arg.starts_with("--country=")) {
            g_country = arg.substr(arg.find('=') + 1);
        } else {
            std::fprintf(stderr, "unknown argument %s (use --language=CODE --country=CODE)\n", argv[i]);
            return 2;
        }
    }
    const int result = RUN_ALL_TESTS();
    // The VM goes before main returns, so that none of its threads outlives the runtime under it.
    return JavaVmHost::Shutdown() ? result : 1;
}
