#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/vector.hpp"
#include "engine/physics/box_collider2d.hpp"

namespace game {

class Player;

/// Follows the miner as drawn (between physics steps) with a dead zone and a smoothed approach, and keeps
/// the view inside `Bounds` (the centre may rise up to the box's top edge). Runs after every other
/// per-frame update.
class CameraControll : public engine::Behaviour {
  public:
    void Start() override;
    void LateUpdate() override;

    bool IsFollowing() const { return isFollowing_; }
    void SetIsFollowing(bool on) { isFollowing_ = on; }

    engine::Vector2 Margin{1, 1};
    engine::Vector2 Smothing{2, 2};
    engine::Ref<engine::BoxCollider2D> Bounds;

    static void DeclareFields(engine::FieldTable<CameraControll>& t);

  private:
    /// The miner to follow, named in the scene.
    engine::Ref<Player> player_;
    bool isFollowing_ = false;
    engine::Vector3 min_;
    engine::Vector3 max_;
};

}  // namespace game
