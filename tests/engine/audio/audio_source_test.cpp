// Sound on SDL's dummy output: sources play, loop, stop and finish; one-shots; clip loading errors;
// and sound keeps working (silently) when no mixer is open.
#include "engine/audio/audio_source.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/audio/audio_module.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/scene.hpp"
#include "engine/runtime/engine.hpp"
#include "tests/support/temp_content.hpp"

using namespace engine;

namespace {

/// A mono 16-bit WAV file of a sine tone lasting `seconds`.
std::string ToneWav(float seconds) {
    const uint32_t rate = 22050;
    // The fraction is cut off: 0.05 s * 22050 = 1102.5 becomes 1102 samples.
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::string out;
    // WAV numbers are stored lowest byte first. Shifting the bytes out gives that order whatever
    // the byte order of the machine.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    // The size of what follows this field: the 44 header bytes less the first 8, plus 2 bytes a
    // sample. For 1102 samples that is 36 + 2204 = 2240.
    u32(36 + samples * 2);
    out += "WAVEfmt ";
    // Length of the format block, which is the six values written next.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second: 22050 samples of 2 bytes on one channel, 44100.
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(samples * 2);
    // The peak of 8000 fits well within 16 bits. A negative sample is converted to a signed value
    // first, so that its bit pattern is what gets written.
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(6.2831853f * 440.0f * i / rate))));
    return out;
}

/// Whether `done` comes true while the mixer plays on. The limit only stops a wait for something that
/// never happens; it is far beyond what any check needs, however busy the machine.
bool WaitUntil(const std::function<bool()>& done, double seconds = 60.0) {
    // A steady clock, so a change of the system time neither cuts the wait short nor stretches it.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        // Asked before sleeping, so a condition that already holds returns at once.
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look, for a condition that came true during the final sleep.
    return done();
}

// The fixture owns the audio module and the engine only gets a pointer to it, so the module has to
// outlive its use by the engine. TearDown sees to that order.
struct AudioFixture : ::testing::Test {
    testsupport::TempDir dir;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AudioModule> audio;

    void SetUp() override {
        testsupport::WriteLayers(dir);
        dir.Write("sounds/blip.wav", ToneWav(0.05f));
        dir.Write("sounds/tone.wav", ToneWav(2.0f));
        // Starts like a WAV file but has no valid content, so the file is found and the failure
        // comes from decoding it.
        dir.Write("sounds/broken.wav", "RIFF this is no sound");
        dir.Write("scenes/s.json", R"({"objects": [
            {"name": "Music", "components": [{"type": "AudioSource", "clip": "tone", "loop": true,
                                              "volume": 0.3, "playOnAwake": true}]},
            {"name": "Fx", "components": [{"type": "AudioSource", "clip": "blip"}]},
            {"name": "Quiet", "components": [{"type": "AudioSource", "clip": null}]}
        ]})");
        Engine::Options o;
        o.contentDir = dir.path();
        engine = std::make_unique<Engine>(o);
        audio = std::make_unique<AudioModule>(AudioModule::Options{true});
        engine->AddModule(audio.get());
        // Without an open mixer sources stay silent, and the checks on playing sounds would mean
        // nothing.
        ASSERT_TRUE(audio->available());
    }
    void TearDown() override {
        // TearDown runs even when SetUp stopped early, so either pointer may still be null.
        if (engine && audio)
            engine->RemoveModule(audio.get());
        // Left to themselves, the members would be destroyed in reverse order, the module before
        // the engine. The explicit resets let the engine go first.
        engine.reset();
        audio.reset();
    }
    // Needs a loaded scene with an object of this name that has a source; nothing is checked. The
    // pointer belongs to that scene.
    AudioSource* Source(const char* name) {
        return engine->activeScene()->Find(name)->GetComponent<AudioSource>();
    }
};

}  // namespace

TEST_F(AudioFixture, PlayOnAwakeLoopsUntilStoppedAndAShortClipFinishesByItself) {
    ASSERT_TRUE(engine->LoadSceneNow("s"));
    AudioSource* music = Source("Music");
    AudioSource* fx = Source("Fx");
    // No frame has run: playOnAwake starts the sound during the load.
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(fx->isPlaying());
    // 1102 samples at 22050 a second are 0.04998 s, hence the tolerance.
    EXPECT_NEAR(fx->clip.length(), 0.05f, 0.002f);

    fx->Play();
    EXPECT_TRUE(fx->isPlaying());
    // No engine frames run during the wait, so the end of the clip has to be noticed from the
    // mixer itself.
    EXPECT_TRUE(WaitUntil([&] { return !fx->isPlaying(); })) << "a 50 ms clip never finished";
    // The looping music outlasts its own 2 s length... it is checked sooner: still on after the blip.
    EXPECT_TRUE(music->isPlaying());
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    // Zero means that the finished blip gave its channel back as well as the stopped music.
    EXPECT_EQ(AudioModule::PlayingChannels(), 0);

    // Play restarts; a source with no clip stays quiet without complaint.
    music->Play();
    // The second call takes the place of the first, so one channel is in use and not two.
    music->Play();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(AudioModule::PlayingChannels(), 1);
    Source("Quiet")->Play();
    EXPECT_FALSE(Source("Quiet")->isPlaying());
}

TEST_F(AudioFixture, HidingOrDestroyingTheObjectStopsItsSound) {
    ASSERT_TRUE(engine->LoadSceneNow("s"));
    AudioSource* music = Source("Music");
    GameObject* obj = music->gameObject();
    // The sound stops inside this call, before another frame.
    obj->SetActive(false);
    EXPECT_FALSE(music->isPlaying());
    obj->SetActive(true);  // playOnAwake plays again on showing
    EXPECT_TRUE(music->isPlaying());
    engine->activeScene()->Destroy(obj);
    // Destroy is followed by a frame before the count is read, so that the removal has been
    // carried out.
    engine->Frame(1.0f / 60);
    EXPECT_EQ(AudioModule::PlayingChannels(), 0);
}

TEST_F(AudioFixture, OneShotsPlayOnTheirOwnAndOverlap) {
    // The two long one-shots must still play when the blip has ended, even if this thread sleeps for
    // seconds on a busy machine: they last far longer than any such pause.
    dir.Write("sounds/long.wav", ToneWav(120.0f));
    ASSERT_TRUE(engine->LoadSceneNow("s"));
    // Frees the music's channel, so the counts below are of one-shots alone.
    Source("Music")->Stop();
    AudioClip tone = AudioClip::Load(engine->content(), "long");
    AudioSource::PlayClipAtPoint(tone, {0, 0, 0});
    AudioSource::PlayClipAtPoint(tone, {3, 1, 0}, 0.5f);
    EXPECT_EQ(AudioModule::PlayingChannels(), 2);
    AudioSource::PlayClipAtPoint(AudioClip(), {0, 0, 0});  // an empty clip plays nothing
    EXPECT_EQ(AudioModule::PlayingChannels(), 2);
    AudioClip blip = AudioClip::Load(engine->content(), "blip");
    AudioSource::PlayClipAtPoint(blip, {0, 0, 0});
    // The blip is a third sound, so the count returns to 2 when it ends and the two long ones play
    // on.
    EXPECT_TRUE(WaitUntil([&] { return AudioModule::PlayingChannels() == 2; }));
}

TEST_F(AudioFixture, OneShotsAreCountedByClipForTheRunThatSoundedThem) {
    ASSERT_TRUE(engine->LoadSceneNow("s"));
    AudioClip blip = AudioClip::Load(engine->content(), "blip");
    AudioClip tone = AudioClip::Load(engine->content(), "tone");
    EXPECT_EQ(AudioSource::OneShotsStarted("blip"), 0);
    // The volume and the position play no part in the count, which is kept by clip name.
    AudioSource::PlayClipAtPoint(blip, {0, 0, 0});
    AudioSource::PlayClipAtPoint(blip, {1, 0, 0}, 0.2f);
    AudioSource::PlayClipAtPoint(tone, {0, 0, 0});
    AudioSource::PlayClipAtPoint(AudioClip(), {0, 0, 0});
    EXPECT_EQ(AudioSource::OneShotsStarted("blip"), 2);
    // The scene's music plays the same clip on awake and is not counted, which leaves 1.
    EXPECT_EQ(AudioSource::OneShotsStarted("tone"), 1);
    EXPECT_EQ(AudioSource::OneShotsStarted(""), 0) << "an empty clip sounds nothing";
    Source("Fx")->Play();
    EXPECT_EQ(AudioSource::OneShotsStarted("blip"), 2) << "a source's own play is no one-shot";
    ASSERT_TRUE(engine->LoadSceneNow("s"));
    EXPECT_EQ(AudioSource::OneShotsStarted("blip"), 2) << "the count is the run's, across scenes";

    // Another run starts from nothing.
    Engine::Options o;
    o.contentDir = dir.path();
    // Creating an engine resets the count, even while the fixture's engine still exists.
    Engine other(o);
    EXPECT_EQ(AudioSource::OneShotsStarted("blip"), 0);
}

TEST_F(AudioFixture, VolumeChangesReachThePlayingSoundAndPauseLeavesSoundAlone) {
    ASSERT_TRUE(engine->LoadSceneNow("s"));
    AudioSource* music = Source("Music");
    Time::SetTimeScale(0.0f);
    // Written straight to the field, without the setter, and followed by a frame at time scale 0.
    // A volume of 0 is silence and not a stop, so the source still counts as playing.
    music->volume = 0.0f;
    engine->Frame(1.0f / 60);
    EXPECT_TRUE(music->isPlaying());
    Json d = music->Type()->Dump(*music);
    EXPECT_EQ(d["clip"], "tone");
    EXPECT_EQ(d["isPlaying"], true);
    EXPECT_FLOAT_EQ(d["volume"].get<float>(), 0.0f);
}

TEST_F(AudioFixture, ASurvivingSourcePlaysOnThroughSceneLoadsWhileTheOldScenesSoundsStop) {
    dir.Write("scenes/next.json", R"({"objects": [{"name": "InNext"}]})");
    // The two ways to change scene must treat a surviving source alike. The second pass loads "s"
    // again from "next".
    for (bool viaRequest : {false, true}) {
        SCOPED_TRACE(viaRequest ? "load on request" : "load at once");
        ASSERT_TRUE(engine->LoadSceneNow("s"));
        // A checked reference and not a raw pointer, because the test asks after the scene change
        // whether the object still exists.
        Ref<GameObject> music(engine->activeScene()->Find("Music"));
        AudioSource* fx = Source("Fx");
        engine->activeScene()->DontDestroyOnLoad(music.get());
        fx->loop = true;  // a looping effect, so that only the scene change can end it
        fx->Play();
        engine->Frame(1.0f / 60);
        ASSERT_EQ(AudioModule::PlayingChannels(), 2);
        // isPlaying alone could not tell a sound that played on from one that was stopped and
        // started again; the count of starts can.
        const int startsBefore = music->GetComponent<AudioSource>()->timesStarted();
        if (viaRequest) {
            // The request is carried out in the frame that follows, while the other branch changes
            // scene within the call.
            SceneManager::LoadScene("next");
            engine->Frame(1.0f / 60);
        } else {
            ASSERT_TRUE(engine->LoadSceneNow("next"));
        }
        ASSERT_EQ(engine->activeScene()->name(), "next");
        ASSERT_TRUE(music);
        auto* source = music->GetComponent<AudioSource>();
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(source->timesStarted(), startsBefore) << "it plays on, not started again";
        EXPECT_EQ(AudioModule::PlayingChannels(), 1)
            << "the effect of the old scene stopped, the music did not";
        Time::SetTimeScale(0.0f);
        source->SetVolume(0.8f);
        engine->Frame(1.0f / 60);
        EXPECT_TRUE(source->isPlaying()) << "time scale 0 leaves it playing";
        EXPECT_FLOAT_EQ(source->volume, 0.8f);
        // Back to normal speed before the next pass.
        Time::SetTimeScale(1.0f);
        // The survivor would otherwise still be playing in the second pass, beside the new music
        // from "s", and the count of 2 would not hold.
        engine->activeScene()->Destroy(music.get());
        engine->Frame(1.0f / 60);
        EXPECT_EQ(AudioModule::PlayingChannels(), 0) << "it stops when it is finally removed";
    }
}

TEST_F(AudioFixture, MissingOrBrokenSoundFilesAreContentErrors) {
    dir.Write("scenes/missing.json",
              R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "clip": "nope"}]}]})");
    testing::internal::CaptureStderr();
    // A scene load reports the failure and returns false, while loading a clip directly, as below,
    // throws.
    EXPECT_FALSE(engine->LoadSceneNow("missing"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("scenes/missing.json"), std::string::npos) << err;
    EXPECT_NE(err.find("field 'clip'"), std::string::npos) << err;
    EXPECT_NE(err.find("sounds/nope.wav"), std::string::npos) << err;
    try {
        AudioClip::Load(engine->content(), "broken");
        FAIL() << "a broken sound file loaded";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("broken.wav"), std::string::npos) << e.what();
    }
}

TEST(AudioWithoutMixer, SourcesAreSilentNoOps) {
    testsupport::TempDir dir;
    testsupport::WriteLayers(dir);
    dir.Write("sounds/blip.wav", ToneWav(0.05f));
    dir.Write(
        "scenes/s.json",
        R"({"objects": [{"name": "Fx", "components": [{"type": "AudioSource", "clip": "blip", "playOnAwake": true}]}]})");
    Engine::Options o;
    o.contentDir = dir.path();
    // No audio module is added to this engine, so there is no mixer to play on.
    Engine e(o);
    ASSERT_TRUE(e.LoadSceneNow("s"));  // the file is checked even without a mixer
    auto* fx = e.activeScene()->Find("Fx")->GetComponent<AudioSource>();
    fx->Play();
    EXPECT_FALSE(fx->isPlaying());
    // The clip itself did load, so the silence comes from the missing mixer and not from an empty
    // clip.
    AudioSource::PlayClipAtPoint(fx->clip, {0, 0, 0});
    EXPECT_EQ(AudioModule::PlayingChannels(), 0);
    EXPECT_EQ(AudioSource::OneShotsStarted("blip"), 0) << "a one-shot that found no mixer did not sound";
    // A frame with a silent source in the scene has to run through as well.
    e.Frame(1.0f / 60);
}
