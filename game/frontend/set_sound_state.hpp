#pragma once
#include "engine/core/behaviour.hpp"

namespace engine {
class Slider;
}

namespace game {

/// The sound effects slider: starts at the stored state; while shown, stores its value truncated to a
/// whole number every frame, so only the maximum (1) turns the effects on.
class SetSoundState : public engine::Behaviour {
  public:
    void Start() override;
    void Update() override;

  private:
    engine::Slider* _slider_ = nullptr;
};

}  // namespace game
