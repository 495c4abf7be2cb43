#pragma once
#include "engine/core/field_table_fwd.hpp"
#include "engine/physics/collider2d.hpp"

namespace engine {

/// A circle collider of `radius` (scaled by the object's larger scale axis) around `offset`.
class CircleCollider2D : public Collider2D {
  public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    Bounds bounds() const override;
    bool ContainsPoint(Vector2 p) const override;
    bool OverlapsCircle(Vector2 centre, float radius) const override;

    static void DeclareFields(FieldTable<CircleCollider2D>& t);

  private:
    b2Fixture* CreateFixture(b2Body* body, const b2Transform& place) const override;
    float WorldRadius() const;
    float radius_ = 0.5f;
};

}  // namespace engine
