#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"

namespace game {

/// The sparkle over a rare find (its look and animation are the template's): it shows for `lifetime`
/// seconds of game time and then removes itself.
class FindSparkle : public engine::Behaviour {
  public:
    /// Seconds of game time the sparkle stays; its animation should end by then.
    float lifetime = 0.8f;

    void Awake() override;

    static void DeclareFields(engine::FieldTable<FindSparkle>& t);
};

}  // namespace game
