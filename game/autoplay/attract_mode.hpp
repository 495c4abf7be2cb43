#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"

namespace engine {
class Scene;
}

namespace game {

/// Marks a scene (the title screen) that hands the game to the built-in player after a while without
/// input, as a demo; the run that owns the window starts the player and gives the game back at the first
/// tap or key.
class AttractMode : public engine::Behaviour {
  public:
    /// Seconds without a tap or a key before the demo starts; 0 or less: never.
    float idleSeconds = 60.0f;

    ~AttractMode() override;

    /// The attract mode on an active object of `scene`, as FindObjectOfType would find it, or nullptr.
    /// Asked on every frame played by hand, so it is kept as such objects come and go, not looked up.
    static AttractMode* ActiveIn(const engine::Scene& scene);

    void OnBecameActive() override;
    void OnBecameInactive() override;
    void OnRemoved() override { OnBecameInactive(); }

    /// Whether the demo plays in this run now (the scenes' demo labels show it).
    static bool DemoPlaying();
    /// Told by the run that owns the window when the demo starts and ends.
    static void SetDemoPlaying(bool playing);

    static void DeclareFields(engine::FieldTable<AttractMode>& t);
};

}  // namespace game
