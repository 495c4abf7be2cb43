#pragma once

namespace engine {

/// Registers every component type the engine offers to scene files; calling it again changes nothing.
void RegisterEngineComponents();

}  // namespace engine
