#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/physics/box_collider2d.hpp"

namespace game {

/// The trigger at the left end of the sky: every cloud entering it goes back to the spawn area's x, at a
/// random height inside that area.
class CloudCather : public engine::Behaviour {
  public:
    engine::Ref<engine::BoxCollider2D> cloudSpawner;

    void OnTriggerEnter2D(engine::Collider2D& other) override;

    static void DeclareFields(engine::FieldTable<CloudCather>& t);
};

}  // namespace game
