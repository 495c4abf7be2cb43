#pragma once
#include "engine/core/engine_module.hpp"

namespace engine {

/// Steps the running scene's physics world once per fixed step, after every FixedUpdate: bodies move by
/// their velocity and trigger events go out.
class PhysicsModule : public EngineModule {
  public:
    void FixedStep(RunContext& run, float fixedDeltaTime) override;
};

}  // namespace engine
