#pragma once
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/vector.hpp"

class b2Body;
class b2Fixture;
struct b2Transform;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

/// A 2D collider: a Box2D sensor fixture on its object's body (the object's Rigidbody2D, or a static body
/// it shares with the other still colliders near it). Queries see it at its object's current transform.
class Collider2D : public Component {
  public:
    Collider2D();
    ~Collider2D() override;

    /// Reports trigger events (the game's triggers); every collider is a sensor for Box2D.
    bool isTrigger = false;
    /// Centre offset in the object's local space.
    Vector2 offset;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// The world-space box around the collider.
    virtual Bounds bounds() const = 0;
    /// True when the world point lies inside the collider.
    virtual bool ContainsPoint(Vector2 p) const = 0;
    /// True when the circle overlaps the collider.
    virtual bool OverlapsCircle(Vector2 centre, float radius) const = 0;
    Rigidbody2D* attachedRigidbody() const;
    /// Creation order, used to keep query results and events in a stable order.
    uint64_t id() const { return id_; }
    /// Part of the physics world now (enabled, on an active object).
    bool inWorld() const { return fixture_ != nullptr; }

    void OnBecameActive() override;
    void OnBecameInactive() override;
    void OnTransformChanged() override;
    void OnRemoved() override;
    /// Fails the load when the collider's world box, with every parent's position and scale applied,
    /// is not finite or reaches past kMaxWorldExtent: Box2D cannot hold it.
    void CheckLoaded(LoadContext& ctx) const override;

    /// The farthest a collider's world box may reach from the origin, either way.
    static constexpr float kMaxWorldExtent = 1e8f;

  protected:
    /// Re-reads the shape after a size change.
    void ShapeChanged();
    /// World centre, world rotation (degrees) and the absolute world scale of the object.
    Vector2 WorldCentre() const;
    float WorldRotation() const;
    Vector2 AbsScale() const;

  private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    /// Adds the collider's shape to `body` as a sensor fixture, placed by `place` in the body's frame.
    virtual b2Fixture* CreateFixture(b2Body* body, const b2Transform& place) const = 0;
    /// Takes the collider out of the physics world (abandoned with it while the scene unloads).
    void LeaveWorld();

    bool enabled_ = true;
    uint64_t id_;
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    bool staticBody_ = false;  // on one of the world's shared static bodies, not on a Rigidbody2D
    bool dirty_ = false;
    Vector3 builtScale_{};
    Vector2 builtAt_{};  // where a fixture on a shared body was placed
    float builtRotation_ = 0.0f;
};

}  // namespace engine
