#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace game {

/// A sky cloud drifting left through its body; the speed is drawn anew every frame.
class Cloud : public engine::Behaviour {
  public:
    float minSpeed = 20.0f;
    float maxSpeed = 40.0f;

    void Awake() override;
    void Update() override;

    static void DeclareFields(engine::FieldTable<Cloud>& t);

  private:
    engine::Ref<engine::Rigidbody2D> rb_;
};

}  // namespace game
