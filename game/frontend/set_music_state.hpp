#pragma once
#include "engine/core/behaviour.hpp"

namespace engine {
class Slider;
}

namespace game {

/// The music volume slider: starts at the stored volume; while shown, stores its value every frame and
/// the music follows it on the same frame.
class SetMusicState : public engine::Behaviour {
  public:
    void Start() override;
    void Update() override;

  private:
    engine::Slider* _slider_ = nullptr;
};

}  // namespace game
