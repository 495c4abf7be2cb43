// The music player over the real mine and a small stand-in for the title scene: one player for the whole
// run, kept across scene changes, restarted by the title scene, and deaf to the mine's pause.
#include "game/frontend/music_manager.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_module.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/input/hit_test.hpp"
#include "engine/input/input_module.hpp"
#include "engine/runtime/engine.hpp"
#include "game/state/prefs_manager.hpp"
#include "tests/support/mine_card.hpp"
#include "tests/support/temp_content.hpp"

namespace {

using engine::AudioModule;
using engine::AudioSource;
using game::MusicManager;
using game::PrefsManager;

/// The build's content plus a title scene of its own: the music player, a second track slot that is
/// empty, and nothing else. The test plays the title scene's part itself (the first-run defaults, then
/// `PlayMusic(0)`), as the title scene does when it starts.
class MusicAcrossScenes : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::copy(
            TARROWBY_BUILD_CONTENT_DIR, content.path(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        content.Write("scenes/00_start.json", R"({"objects": [
            {"name": "MusicManager", "components": [
                {"type": "AudioSource"},
                {"type": "MusicManager", "levelMusicChangeArray": ["music", null]}]}
        ]})");
        StartEngine(data.path());
    }
    /// A new run over the content with its store in `dataDir`.
    void StartEngine(const std::string& dataDir) {
        StopEngine();
        engine::Engine::Options o;
        o.contentDir = content.path();
        o.dataDir = dataDir;
        o.seed = 7;
        engine = std::make_unique<engine::Engine>(o);
        engine->AddModule(&input);
        audio = std::make_unique<AudioModule>(AudioModule::Options{true});
        engine->AddModule(audio.get());
        ASSERT_TRUE(audio->available());
        PrefsManager::SetHelpDone(1);
    }
    void StopEngine() {
        if (!engine)
            return;
        engine::Time::SetTimeScale(1.0f);
        engine->RemoveModule(audio.get());
        engine.reset();
        audio.reset();
    }
    void TearDown() override { StopEngine(); }

    /// Opens the title scene as the game does: first-run defaults, then track 0.
    void OpenTitle() {
        ASSERT_TRUE(engine->LoadSceneNow("00_start"));
        PrefsManager::InitializeSound();
        ASSERT_NE(MusicManager::Instance(), nullptr);
        MusicManager::Instance()->PlayMusic(0);
        engine->Frame(0.02f);
    }
    bool Press(const std::string& name) {
        if (!engine::PressObjectNamed(*engine->activeScene(), name))
            return false;
        engine->Frame(0.02f);
        return true;
    }
    size_t PlayersAlive() const { return engine->activeScene()->FindObjectsOfType<MusicManager>().size(); }
    AudioSource* Music() const { return MusicManager::Instance()->audioSource(); }

    testsupport::TempDir content;
    testsupport::TempDir data;
    engine::InputModule input;
    std::unique_ptr<AudioModule> audio;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(MusicAcrossScenes, MenuToMineAndHomeKeepsOnePlayerAndRestartsItsTrack) {
    EXPECT_EQ(MusicManager::Instance(), nullptr) << "no player before the title scene";
    OpenTitle();
    MusicManager* player = MusicManager::Instance();
    engine::Ref<engine::GameObject> playerObject(player->gameObject());
    ASSERT_NE(Music(), nullptr);
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_TRUE(Music()->loop);
    EXPECT_FLOAT_EQ(Music()->volume, 0.3f) << "a new install plays at the default volume";
    EXPECT_EQ(Music()->timesStarted(), 1);
    EXPECT_EQ(AudioModule::PlayingChannels(), 1);

    // The player chooses a volume in the options, then starts mine 1.
    PrefsManager::SetMusicState(0.6f);
    player->ChangeVolume(0.6f);
    engine::SceneManager::LoadScene("01_mine1");
    engine->Frame(0.02f);
    ASSERT_EQ(engine->activeScene()->name(), "01_mine1");
    ASSERT_TRUE(playerObject) << "the player survives the mine's load";
    EXPECT_EQ(MusicManager::Instance(), player);
    EXPECT_EQ(PlayersAlive(), 1u);
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_EQ(Music()->timesStarted(), 1) << "the mine does not restart the music";
    EXPECT_EQ(AudioModule::PlayingChannels(), 1) << "one track, and the mine brings none of its own";

    // Pausing the mine (once its card is tapped away) stops time, not the music.
    ASSERT_TRUE(testsupport::TapAwayMineCard(*engine));
    ASSERT_TRUE(Press("PauseButton"));
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    for (int i = 0; i < 10; ++i)
        engine->Frame(0.02f);
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_EQ(Music()->timesStarted(), 1);

    // Home from the pause window: the title scene comes back with a new copy of the player.
    ASSERT_TRUE(Press("HomeButton"));
    engine->Frame(0.02f);  // the load asked for by the button happens on the next frame
    ASSERT_EQ(engine->activeScene()->name(), "00_start");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(MusicManager::Instance(), player) << "the copy that came with the scene does not take over";
    MusicManager::Instance()->PlayMusic(0);
    engine->Frame(0.02f);
    EXPECT_EQ(PlayersAlive(), 1u) << "the copy removed itself by the end of its first frame";
    EXPECT_TRUE(playerObject);
    EXPECT_EQ(engine->activeScene()->Find("MusicManager"), playerObject.get());
    EXPECT_EQ(Music()->timesStarted(), 2) << "the title scene restarts the track from its beginning";
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_FLOAT_EQ(Music()->volume, 0.6f) << "at the stored volume";
    EXPECT_EQ(AudioModule::PlayingChannels(), 1);
}

TEST_F(MusicAcrossScenes, VolumeAppliesAtOnceAndEmptySlotsLeaveTheMusicAlone) {
    OpenTitle();
    MusicManager* player = MusicManager::Instance();
    PrefsManager::SetMusicState(0.0f);
    player->PlayMusic(0);
    EXPECT_FLOAT_EQ(Music()->volume, 0.0f) << "a stored 0 plays silently";
    EXPECT_TRUE(Music()->isPlaying());
    const int starts = Music()->timesStarted();

    struct Case {
        const char* what;
        int track;
    };
    for (const Case& c : {Case{"an empty slot", 1}, Case{"no such slot", 5}, Case{"a negative index", -1}}) {
        SCOPED_TRACE(c.what);
        player->PlayMusic(c.track);
        EXPECT_EQ(Music()->timesStarted(), starts);
        EXPECT_TRUE(Music()->isPlaying());
    }

    player->ChangeVolume(0.75f);
    EXPECT_FLOAT_EQ(Music()->volume, 0.75f) << "before the frame ends";
    EXPECT_FLOAT_EQ(PrefsManager::GetMusicState(), 0.0f) << "the caller stores the volume, not the player";
    EXPECT_EQ(Music()->timesStarted(), starts) << "a volume change does not restart the track";
}

}  // namespace

namespace {

/// A run that opens straight into a mine stores the first-run sound defaults there, and only then.
TEST_F(MusicAcrossScenes, AMineOpenedFirstStoresTheSoundDefaultsOnlyOnANewInstall) {
    struct Case {
        const char* what;
        bool chosenBefore;  // the player already set both in an earlier run
        float music;
        int sound;
    };
    for (const Case& c :
         {Case{"a new install", false, 0.3f, 1}, Case{"the player's own settings", true, 0.8f, 0}}) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir store;
        StartEngine(store.path());
        if (c.chosenBefore) {
            PrefsManager::InitializeSound();
            PrefsManager::SetMusicState(0.8f);
            PrefsManager::SetSoundState(0);
        }
        EXPECT_EQ(PrefsManager::GetSoundState(), 0) << "nothing is on before the mine starts";
        ASSERT_TRUE(engine->LoadSceneNow("01_mine1"));
        engine->Frame(0.02f);
        EXPECT_FLOAT_EQ(PrefsManager::GetMusicState(), c.music);
        EXPECT_EQ(PrefsManager::GetSoundState(), c.sound);
        EXPECT_EQ(MusicManager::Instance(), nullptr) << "a mine carries no music player of its own";
    }
}

}  // namespace
