#pragma once
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

/// The sound effects switch, drawn as a slider: starts at the stored state; while shown, stores its
/// value truncated to a whole number every frame, so only the maximum (1) turns the effects on. Let go
/// anywhere between, it snaps to the nearer end, and its label says which state is stored ("ON" or
/// "OFF"), so that what the player sees is what is stored.
class SetSoundState : public engine::Behaviour {
  public:
    /// The label beside the switch that shows the stored state.
    engine::Ref<engine::Text> stateLabel;

    void Start() override;
    void Update() override;

    static void DeclareFields(engine::FieldTable<SetSoundState>& t);

  private:
    engine::Slider* _slider_ = nullptr;
    std::string on_;
    std::string off_;
};

}  // namespace game
