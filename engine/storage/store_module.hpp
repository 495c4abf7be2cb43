#pragma once
#include "engine/core/engine_module.hpp"

namespace engine {

/// Writes the run's store to disk at the end of every frame, after pending destroys: one transaction
/// for the keys that changed during the frame.
class StoreModule : public EngineModule {
  public:
    void EndFrame(RunContext& run) override;
};

}  // namespace engine
