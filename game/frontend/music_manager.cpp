#include "game/frontend/music_manager.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/run_context.hpp"
#include "engine/core/scene.hpp"
#include "game/state/prefs_manager.hpp"

namespace game {
namespace {
/// The run's music player, kept by the run itself so that a new engine starts without one.
struct MusicPlayerSlot {
    engine::Ref<MusicManager> player;
};
}  // namespace

MusicManager* MusicManager::Instance() {
    if (!engine::RunContext::Exists())
        return nullptr;
    const auto* slot = engine::RunContext::Current().FindService<MusicPlayerSlot>();
    return slot ? slot->player.get() : nullptr;
}

void MusicManager::DeclareFields(engine::FieldTable<MusicManager>& t) {
    t.Field("levelMusicChangeArray", &MusicManager::levelMusicChangeArray);
    t.Operation("PlayMusic", &MusicManager::PlayMusic);
}

void MusicManager::Awake() {
    MakeSingelton();
    if (removed_)
        return;
    audioSource_ = gameObject()->GetComponent<engine::AudioSource>();
}

void MusicManager::MakeSingelton() {
    MusicManager* running = Instance();
    if (running && running != this) {
        // The running player goes on without a break; this copy and its whole object go.
        removed_ = true;
        gameObject()->scene().Destroy(gameObject());
        return;
    }
    engine::RunContext::Current().Service<MusicPlayerSlot>().player = engine::Ref<MusicManager>(this);
    gameObject()->scene().DontDestroyOnLoad(gameObject());
}

void MusicManager::PlayMusic(int trackIndex) {
    if (removed_) {
        // A button of a newer scene copy reaches the running player instead.
        if (MusicManager* running = Instance(); running && running != this)
            running->PlayMusic(trackIndex);
        return;
    }
    float volume = PrefsManager::GetMusicState();
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= levelMusicChangeArray.size())
        return;
    const engine::AudioClip& track = levelMusicChangeArray[static_cast<size_t>(trackIndex)];
    if (!track || !audioSource_)
        return;
    audioSource_->clip = track;
    audioSource_->volume = volume;
    audioSource_->loop = true;
    audioSource_->Play();
}

void MusicManager::ChangeVolume(float volume) {
    if (removed_) {
        if (MusicManager* running = Instance(); running && running != this)
            running->ChangeVolume(volume);
        return;
    }
    if (audioSource_)
        audioSource_->SetVolume(volume);
}

}  // namespace game
