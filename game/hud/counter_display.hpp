#pragma once
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Text;
}

namespace game {

/// Base of the HUD counters: finds the text label on its own object when created and rewrites it every
/// frame with the value the derived counter reads from the run state.
class CounterDisplay : public engine::Behaviour {
  public:
    void Awake() override;
    void Update() override;

  protected:
    /// The label's text for this frame.
    virtual std::string CurrentText() const = 0;
    /// Writes `value` into the label (nothing when the object carries no label).
    void Write(const std::string& value);

  private:
    engine::Ref<engine::Text> text_;
};

}  // namespace game
