#pragma once
#include "engine/core/component.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/vector.hpp"

class b2Body;

namespace engine {

class PhysicsWorld;

/// A dynamic body without gravity. Setting the object's transform moves it at once; a velocity moves the
/// object on each physics step.
class Rigidbody2D : public Component {
  public:
    ~Rigidbody2D() override;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v);
    Vector2 position() const;

    void OnBecameActive() override;
    void OnBecameInactive() override;
    void OnTransformChanged() override;
    void OnRemoved() override;

    static void DeclareFields(FieldTable<Rigidbody2D>& t);

  private:
    friend class PhysicsWorld;
    friend class Collider2D;
    b2Body* EnsureBody();
    void DestroyBody();

    Vector2 velocity_;
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    bool dirty_ = false;
};

}  // namespace engine
