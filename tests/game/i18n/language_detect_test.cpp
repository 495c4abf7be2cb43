/*
 * Checks how a device language code is fetched and judged. GetLanguage hands on what the platform
 * layer reports, and IsPolish accepts a single exact spelling. An override set through the
 * platform functions would outlast the test that set it, so the fixture clears it after each test.
 */
#include "game/i18n/language_detect.hpp"

#include <gtest/gtest.h>

#include "engine/platform/device_language.hpp"

namespace {

TEST(LanguageDetectRule, OnlyExactLowerCasePlIsPolish) {
    EXPECT_TRUE(game::LanguageDetect::IsPolish("pl"));
    for (const char* code : {"PL", "Pl", "", "Error", "en", "de", "pl_PL", "pl-PL", " pl", "pl "}) {
        EXPECT_FALSE(game::LanguageDetect::IsPolish(code)) << '"' << code << '"';
    }
}

class LanguageDetectOnDesktop : public ::testing::Test {
  protected:
    void TearDown() override { engine::platform::ClearDeviceLanguageOverride(); }
};

TEST_F(LanguageDetectOnDesktop, WithoutJavaBridgeReadsErrorAndSelectsEnglish) {
    const std::string code = game::LanguageDetect::GetLanguage();
    EXPECT_EQ(code, "Error");
    EXPECT_FALSE(game::LanguageDetect::IsPolish(code));
}

TEST_F(LanguageDetectOnDesktop, OverrideIsReportedUnchanged) {
    // "PL" must come back with its case kept, because the strict match in IsPolish depends on the
    // raw code.
    for (const char* code : {"pl", "en", "PL", ""}) {
        engine::platform::SetDeviceLanguageOverride(code);
        EXPECT_EQ(game::LanguageDetect::GetLanguage(), code);
    }
}

// An answer cached at the first call would still read "pl" after the switch to "en".
TEST_F(LanguageDetectOnDesktop, AsksThePlatformOnEveryCall) {
    engine::platform::SetDeviceLanguageOverride("pl");
    EXPECT_TRUE(game::LanguageDetect::IsPolish(game::LanguageDetect::GetLanguage()));
    engine::platform::SetDeviceLanguageOverride("en");
    EXPECT_EQ(game::LanguageDetect::GetLanguage(), "en");
    engine::platform::ClearDeviceLanguageOverride();
    EXPECT_EQ(game::LanguageDetect::GetLanguage(), "Error");
}

}  // namespace
