// The notice the engine shows while progress cannot be saved speaks the player's language: the game
// gives the engine its text from the same tables as every other label.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "engine/platform/device_language.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/store.hpp"
#include "engine/ui/engine_texts.hpp"
#include "engine/window/window.hpp"
#include "game/i18n/texts.hpp"
#include "tests/support/temp_content.hpp"

namespace {

struct NoticeCase {
    const char* deviceLanguage;
    const char* notice;
};

// Another program holding the file's write lock refuses the store's writes, as a full disk would.
TEST(Texts, TheSavingFailsNoticeIsInThePlayersLanguage) {
    const NoticeCase cases[] = {
        {"pl", "Postęp gry nie jest zapisywany: dysk jest pełny lub nie można na nim zapisywać"},
        {"en", "Progress is not being saved: the disk is full or cannot be written"},
        {"de", "Progress is not being saved: the disk is full or cannot be written"},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.deviceLanguage);
        engine::platform::SetDeviceLanguageOverride(c.deviceLanguage);
        testsupport::TempDir data;
        engine::Engine::Options o;
        o.contentDir = TARROWBY_BUILD_CONTENT_DIR;
        o.dataDir = data.path();
        o.seed = 1;
        engine::Engine engine(o);
        auto window = engine::Window::Create({.headless = true});
        engine.AddModule(window.get());
        ASSERT_TRUE(engine.LoadSceneNow("00_start"));
        engine.Frame(0.02f);
        EXPECT_EQ(window->notice(), "") << "no notice while saving works";

        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open((data.path() + "/prefs.db").c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        testing::internal::CaptureStderr();
        engine::PlayerPrefs::SetInt("diamonds", 4);
        engine.Frame(0.02f);  // the flush fails
        engine.Frame(0.02f);  // drawn with the notice
        std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(engine.store().savingFails()) << err;
        EXPECT_EQ(window->notice(), c.notice);

        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        engine.RemoveModule(window.get());
        window.reset();
    }
    engine::platform::ClearDeviceLanguageOverride();
}

// Without the game's texts (an engine used on its own, or a table that cannot give one) the engine
// shows its own English text, never an empty line.
TEST(Texts, TheEngineKeepsItsOwnTextWhenTheGameGivesNone) {
    using engine::EngineTexts;
    const std::string english(EngineTexts::English(EngineTexts::Id::kSavingFails));
    EXPECT_FALSE(english.empty());
    EngineTexts::SetSource([](EngineTexts::Id) { return std::string(); });
    EXPECT_EQ(EngineTexts::Get(EngineTexts::Id::kSavingFails), english);
    EngineTexts::SetSource({});
    EXPECT_EQ(EngineTexts::Get(EngineTexts::Id::kSavingFails), english);
    game::Texts::SupplyEngineTexts();  // as the test program starts
}

}  // namespace
