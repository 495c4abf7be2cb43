#pragma once
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/core/layer_mask.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/raycast_hit2d.hpp"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Scene;

/// One Box2D world per scene. Every fixture is a sensor; the engine filters by its own layers and turns
/// Box2D's contacts into trigger enter, stay and exit events.
class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();

    /// The physics world of `scene`, made with the scene's first collider or query.
    static PhysicsWorld& Of(const Scene& scene);

    b2World& world() { return world_; }

    // ---- membership (called by colliders and bodies) ----
    void Add(Collider2D* c);
    void Remove(Collider2D* c);
    void MarkDirty(Collider2D* c);
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void MarkDirty(Rigidbody2D* rb);
    /// Brings every body and fixture up to date with the transforms.
    void Sync();

    /// One physics step: moves bodies by their velocity, writes the positions back to the transforms,
    /// and sends trigger events to the behaviours of both objects.
    void Step(float dt);

    // ---- queries ----
    RaycastHit2D Raycast(b2Vec2 origin, b2Vec2 direction, float distance, LayerMask mask);
    std::vector<Collider2D*> OverlapCircleAll(b2Vec2 centre, float radius, LayerMask mask);
    Collider2D* OverlapPoint(b2Vec2 point, LayerMask mask);
    std::vector<Collider2D*> CollidersInArea(b2Vec2 lower, b2Vec2 upper, LayerMask mask);
    size_t colliderCount() const { return colliderCount_; }

  private:
    struct Pair {
        Ref<Collider2D> a, b;
        uint64_t idA, idB;
        bool operator<(const Pair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
        bool SameAs(const Pair& o) const { return idA == o.idA && idB == o.idB; }
    };
    void SendEvents();

    b2World world_;
    std::vector<Ref<Collider2D>> dirtyColliders_;
    std::vector<Ref<Rigidbody2D>> dirtyBodies_;
    std::vector<Ref<Rigidbody2D>> bodies_;
    std::vector<Pair> contacts_;
    size_t colliderCount_ = 0;
};

}  // namespace engine
