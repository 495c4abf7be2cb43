#pragma once
#include "game/i18n/fixed_label.hpp"

namespace game {

/// The label that tells a person looking at the screen that the built-in player is playing a demo and
/// that a tap gives the game back ("DEMO — tap to play"). It sits in every scene the demo goes through
/// and shows only while the demo plays.
class DemoLabel : public FixedLabel {
  public:
    void Update() override;

  protected:
    const char* Key() const override { return "demo.label"; }
};

}  // namespace game
