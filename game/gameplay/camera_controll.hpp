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
///
/// An approach on an axis starts when the miner leaves the dead zone (`Margin`) and runs until he is back
/// inside the smaller `InnerMargin`, so a walking miner is followed on every frame rather than on every
/// other one. A drag on the world pans the view instead (within the same bounds); the next tap, or
/// `ReturnAfterSeconds` without a touch, brings it back to the miner.
class CameraControll : public engine::Behaviour {
  public:
    void Start() override;
    void LateUpdate() override;

    bool IsFollowing() const { return isFollowing_; }
    void SetIsFollowing(bool on) { isFollowing_ = on; }
    /// The player has dragged the view away from the miner.
    bool IsPanned() const { return panned_; }
    /// Ends a pan: the view heads back to the miner.
    void ReturnToMiner();
    /// Whether an approach runs on the x and the y axis: a continued mine's camera goes on as it was.
    bool ApproachingX() const { return approachX_; }
    bool ApproachingY() const { return approachY_; }
    void SetApproaching(bool x, bool y) {
        approachX_ = x;
        approachY_ = y;
    }

    engine::Vector2 Margin{1, 1};
    engine::Vector2 InnerMargin{0.25f, 0.25f};
    engine::Vector2 Smothing{2, 2};
    float ReturnAfterSeconds = 3.0f;
    engine::Ref<engine::BoxCollider2D> Bounds;

    static void DeclareFields(engine::FieldTable<CameraControll>& t);

  private:
    /// One axis of the follow: moves `at` towards `target` while an approach runs.
    float Follow(float at, float target, float margin, float inner, float smothing, float dt,
                 bool& approaching) const;

    /// The miner to follow, named in the scene.
    engine::Ref<Player> player_;
    bool isFollowing_ = false;
    bool approachX_ = false;
    bool approachY_ = false;
    bool panned_ = false;
    /// Unscaled seconds since the finger last touched the view while it is panned.
    float untouched_ = 0.0f;
    engine::Vector3 min_;
    engine::Vector3 max_;
};

}  // namespace game
