#pragma once
#include "engine/core/behaviour.hpp"

namespace game {

/// One footprint of the trail: it removes itself when the miner's centre comes near enough.
class Foots : public engine::Behaviour {
  public:
    void OnTriggerStay2D(engine::Collider2D& other) override;
};

}  // namespace game
