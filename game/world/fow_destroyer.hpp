#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/physics/box_collider2d.hpp"

namespace game {

/// The fog remover: a square trigger that travels with the miner and fades out every fog block it
/// touches. Its side is twice the lamp level.
class FowDestroyer : public engine::Behaviour {
  public:
    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    /// One lamp more: raises the lamp level in force by one and grows the square.
    void AddFogDestroySize();

    static void DeclareFields(engine::FieldTable<FowDestroyer>& t);

  private:
    engine::Ref<engine::BoxCollider2D> coll_;
};

}  // namespace game
