#pragma once
#include "engine/core/behaviour.hpp"

namespace game {

/// A label that writes its Polish or English text into the Text on its own object once, when it
/// starts, by the device language. Each label class supplies its two texts.
class FixedLabel : public engine::Behaviour {
  public:
    void Start() override;

  protected:
    virtual const char* Polish() const = 0;
    virtual const char* English() const = 0;
};

}  // namespace game
