#pragma once
#include "engine/core/field_table_fwd.hpp"
#include "engine/physics/collider2d.hpp"

namespace engine {

/// A box collider of `size` (in the object's local units) around `offset`.
class BoxCollider2D : public Collider2D {
  public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 s);
    Bounds bounds() const override;
    bool ContainsPoint(Vector2 p) const override;
    bool OverlapsCircle(Vector2 centre, float radius) const override;

    static void DeclareFields(FieldTable<BoxCollider2D>& t);

  private:
    b2Fixture* CreateFixture(b2Body* body, const b2Transform& place) const override;
    Vector2 size_{1, 1};
};

}  // namespace engine
