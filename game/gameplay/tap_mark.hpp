#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"

namespace game {

/// A short mark on the cell a tap went to (its look and animation are the template's): it shows for
/// `lifetime` seconds of game time and then removes itself.
class TapMark : public engine::Behaviour {
  public:
    /// Seconds of game time the mark stays; its animation should end by then.
    float lifetime = 0.5f;
    /// The mark tells that the tap found a route (false: the mark of a cell that cannot be reached).
    bool routeFound = true;

    void Awake() override;

    static void DeclareFields(engine::FieldTable<TapMark>& t);
};

}  // namespace game
