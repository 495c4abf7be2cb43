#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace app {

/// The automation dump of the running game as one JSON object, keys in a fixed order: scene, frame,
/// time, timeScale, the game's own keys (DumpHooks), prefs (every stored value) and objects (every
/// object of the scene with its transform and each component's fields).
nlohmann::ordered_json StateDump(engine::Engine& engine);

}  // namespace app
