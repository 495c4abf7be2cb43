#pragma once
#include "engine/audio/audio_clip.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"

namespace game {

/// The scene's click: while it is active, every button press of the scene plays `clip` once, when the
/// sound effects are on. A press while the last click still sounds lets that one go on instead of
/// stacking a second on top (only a script presses that fast; stacked clicks would clip).
class ButtonClickSound : public engine::Behaviour {
  public:
    engine::AudioClip clip;
    /// 0 (silent) to 1.
    float volume = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void DeclareFields(engine::FieldTable<ButtonClickSound>& t);

  private:
    void Play();

    double lastClick_ = -1.0e9;
};

}  // namespace game
