// What the first mine sounds while the miner works, on SDL's dummy output: the digging sound loops for
// the whole of a dig longer than the clip and stops when the block comes out, falls silent while the
// game is paused and sounds on after, and dies with the scene; a refusal sounds once, a diamond chimes;
// with the sound effects off none of it plays.
#include <gtest/gtest.h>

#include "engine/audio/audio_module.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/random.hpp"
#include "game/gameplay/cloud.hpp"
#include "game/gameplay/time_left_display.hpp"
#include "tests/game/gameplay/mine_scenario.hpp"

using scenario::MineScenario;

namespace {

constexpr int kMx = 5, kMy = 10;

class MineSounds : public MineScenario {
  protected:
    void LoadWithSound(bool effectsOn) {
        LoadOptions o;
        o.audio = true;
        Load(o);
        ASSERT_TRUE(audio->available());
        game::PrefsManager::SetSoundState(effectsOn ? 1 : 0);
    }
    engine::AudioSource* DigSource() const { return gm->gameObject()->GetComponent<engine::AudioSource>(); }
    /// Starts digging a block beside the miner; a stone has 3 points of move cost, 6 s with no mining pick.
    void StartDig(const char* block = "Stone1") {
        PlaceMiner(kMx, kMy);
        Put(block, kMx + 1, kMy);
        Put("Dirt1", kMx + 1, kMy - 1);  // the ground under it
        Frames(1);
        TapCell(kMx + 1, kMy);
        Frames(1);
        ASSERT_TRUE(gm->isDigged());
    }
};

TEST_F(MineSounds, ALongDigLoopsItsSoundToTheEndAndStopsItWhenTheBlockComesOut) {
    LoadWithSound(true);
    StartDig();
    engine::AudioSource* source = DigSource();
    ASSERT_GT(gm->diggingSound.length(), 0.0f);
    ASSERT_LT(gm->diggingSound.length(), 6.0f) << "the clip is shorter than this dig";
    EXPECT_EQ(source->clip.name(), gm->diggingSound.name());
    const int starts = source->timesStarted();
    // 6 s of digging, looked at every 0.2 s until the block is out.
    int frames = 0;
    for (; frames < 400 && BlockAt(kMx + 1, kMy); frames += 10) {
        ASSERT_TRUE(source->isPlaying()) << "silent after " << frames * 0.02f << " s of the dig";
        EXPECT_TRUE(source->loop);
        EXPECT_EQ(source->timesStarted(), starts) << "one sound for the whole dig, not restarted";
        Frames(10);
    }
    ASSERT_EQ(BlockAt(kMx + 1, kMy), nullptr);
    EXPECT_GE(frames, 290);
    EXPECT_FALSE(source->isPlaying()) << "the sound stops when the block comes out";
    EXPECT_EQ(engine::AudioModule::PlayingChannels(), 0);
}

TEST_F(MineSounds, APauseSilencesTheDigAndTheSoundComesBackWithTheGame) {
    LoadWithSound(true);
    StartDig();
    engine::AudioSource* source = DigSource();
    Frames(50);  // 1 s into the dig
    ASSERT_TRUE(source->isPlaying());
    const int starts = source->timesStarted();

    ASSERT_TRUE(Press("PauseButton"));
    EXPECT_FALSE(source->isPlaying()) << "paused on the frame of the press";
    Frames(400);  // longer than the whole dig: a paused dig does not go on
    EXPECT_FALSE(source->isPlaying());
    ASSERT_NE(BlockAt(kMx + 1, kMy), nullptr);

    ASSERT_TRUE(Press("ContinueButton"));
    EXPECT_TRUE(source->isPlaying()) << "the dig goes on, and so does its sound";
    EXPECT_EQ(source->timesStarted(), starts + 1);
    int frames = 0;
    for (; frames < 400 && BlockAt(kMx + 1, kMy); ++frames) {
        ASSERT_TRUE(source->isPlaying());
        Frames(1);
    }
    EXPECT_NEAR(frames, 250, 3) << "the remaining 5 s of the dig";
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(MineSounds, LeavingTheMineDuringADigStopsItsSound) {
    LoadWithSound(true);
    StartDig();
    Frames(25);
    ASSERT_TRUE(DigSource()->isPlaying());
    ASSERT_EQ(engine::AudioModule::PlayingChannels(), 1);
    gm->RestartLevel();
    Frames(2);
    auto* fresh = scene().FindObjectOfType<game::GameplayManager>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->isDigged()) << "a fresh mine";
    EXPECT_EQ(engine::AudioModule::PlayingChannels(), 0);
}

TEST_F(MineSounds, TheEffectsSettingDecidesTheDigAndRefusalSounds) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "effects on" : "effects off");
        LoadWithSound(on);
        StartDig("Dirt1");  // dirt: no diamond, so the refusal's pop-up is the only one
        EXPECT_EQ(DigSource()->isPlaying(), on);
        Frames(150);  // the 2 s dig, the settling pause and the step into the dug cell
        ASSERT_EQ(BlockAt(kMx + 1, kMy), nullptr);
        ASSERT_EQ(Round(MinerPos().x), kMx + 1);

        // A dig with too little energy is refused: the red pop-up, and with it the refusal sound.
        Put("Dirt1", kMx + 2, kMy);
        Put("Dirt1", kMx + 2, kMy - 1);
        Frames(1);
        SetEnergy(0);
        const int before = engine::AudioSource::OneShotsStarted("refuse");
        TapCell(kMx + 2, kMy);
        Frames(5);
        ASSERT_NE(BlockAt(kMx + 2, kMy), nullptr);
        ASSERT_EQ(Popups().size(), 1u);
        EXPECT_EQ(engine::AudioSource::OneShotsStarted("refuse"), before + (on ? 1 : 0));
        EXPECT_FALSE(DigSource()->isPlaying());
    }
}

// The clock ticks once for each whole second it shows from 30 down, counted over game time: not before
// the last thirty seconds, not while the game is paused, not with the effects off.
TEST_F(MineSounds, TheClockTicksEachSecondOfItsLastThirtyWhileItRuns) {
    LoadWithSound(true);
    const auto& display = Need<game::TimeLeftDisplay>("TimeLeft");
    ASSERT_TRUE(display.tickSound);
    const std::string tick = display.tickSound.name();
    auto ticks = [&] { return engine::AudioSource::OneShotsStarted(tick); };
    auto runDownTo = [&](float left) {
        for (int i = 0; i < 100000 && gm->czasPlanszaSek > left; ++i)
            Frames(1);
    };
    gm->czasPlanszaSek = 40.0f;
    runDownTo(30.5f);
    EXPECT_EQ(ticks(), 0) << "silent before the last thirty seconds";
    runDownTo(20.5f);
    EXPECT_EQ(ticks(), 10) << "30, 29, ... 21";

    ASSERT_TRUE(Press("PauseButton"));
    const float paused = gm->czasPlanszaSek;
    Frames(300);
    EXPECT_EQ(gm->czasPlanszaSek, paused);
    EXPECT_EQ(ticks(), 10) << "a paused clock does not tick";
    ASSERT_TRUE(Press("ContinueButton"));
    runDownTo(15.5f);
    EXPECT_EQ(ticks(), 15);

    game::PrefsManager::SetSoundState(0);
    runDownTo(10.5f);
    EXPECT_EQ(ticks(), 15) << "effects off: no tick";
    game::PrefsManager::SetSoundState(1);
    runDownTo(0.0f);
    EXPECT_EQ(ticks(), 25) << "10 down to 1; the end of the time does not tick";
}

// The diamond draw is the first random number taken after the block's wait ends; with the clouds stopped
// a seed set before each frame decides it (as in the dig's own tests).
class DiamondChime : public MineSounds, public ::testing::WithParamInterface<bool> {};

TEST_P(DiamondChime, ADiamondChimesBesidesTheFindSound) {
    bool diamond = GetParam();
    LoadWithSound(true);
    for (game::Cloud* cloud : scene().FindObjectsOfType<game::Cloud>())
        cloud->gameObject()->SetActive(false);
    uint64_t seed = 0;
    for (uint64_t s = 1; s < 1000000 && seed == 0; ++s) {
        engine::Random::InitState(s);
        float v = engine::Random::value();
        if (diamond ? v < 0.04f : v > 0.5f)
            seed = s;
    }
    ASSERT_NE(seed, 0u);
    StartDig();
    for (int i = 0; i < 400 && BlockAt(kMx + 1, kMy); ++i) {
        engine::Random::InitState(seed);
        Frames(1);
    }
    ASSERT_EQ(BlockAt(kMx + 1, kMy), nullptr);
    const int found = diamond ? 1 : 0;
    ASSERT_EQ(Popups().size(), size_t(found));
    EXPECT_EQ(engine::AudioSource::OneShotsStarted(gm->diamondSound.name()), found);
    EXPECT_EQ(engine::AudioSource::OneShotsStarted(gm->goldSound.name()), found);
    EXPECT_EQ(gm->diamondSound.name(), "chime");
}

INSTANTIATE_TEST_SUITE_P(Mine1, DiamondChime, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Found" : "None"; });

}  // namespace
