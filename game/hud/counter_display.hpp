#pragma once
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Text;
}

namespace game {

/// Base of the HUD counters: finds the text label on its own object when created and rewrites it every
/// frame with the value the derived counter reads from the run state. A counter can flash, so that the
/// player sees what a purchase changed.
class CounterDisplay : public engine::Behaviour {
  public:
    /// How long a flash lasts, in seconds of game time.
    static constexpr float kFlashSeconds = 0.6f;
    /// How much larger the label is drawn at the start of a flash.
    static constexpr float kFlashGrowth = 0.5f;

    void Awake() override;
    void Update() override;

    /// Draws the label larger for a moment, shrinking back to its own size.
    void Flash();
    /// Whether a flash is under way.
    bool Flashing() const { return flashLeft_ > 0.0f; }

  protected:
    /// The label's text for this frame.
    virtual std::string CurrentText() const = 0;
    /// Writes `value` into the label (nothing when the object carries no label).
    void Write(const std::string& value);

  private:
    void StepFlash();

    engine::Ref<engine::Text> text_;
    float flashLeft_ = 0.0f;
};

}  // namespace game
