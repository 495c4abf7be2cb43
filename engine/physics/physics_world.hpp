#pragma once
#include <box2d/box2d.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/layer_mask.hpp"
#include "engine/core/object.hpp"
#include "engine/core/vector.hpp"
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

    b2World& world() { return *world_; }

    // ---- membership (called by colliders and bodies) ----
    void Add(Collider2D* c);
    void Remove(Collider2D* c);
    /// Takes `c` out of the world while its scene unloads: its fixture is left to go with the whole
    /// Box2D world, which is dropped at once when nothing is left in it.
    void Abandon(Collider2D* c);
    /// The same for a body.
    void AbandonBody(Rigidbody2D* rb);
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

    // ---- changes ----
    /// Starts noting where colliders on `mask`'s layers appear, go or move (each as the world box it
    /// leaves or enters); returns the watch's number for TakeChanges. A collider's layer is read when it
    /// changes: objects are not expected to change layers while in the world.
    int Watch(LayerMask mask);
    /// The boxes noted for watch `watch` since it started or was last asked, and forgets them. Sets
    /// `overflowed` when more changed than the watch keeps (the caller then looks at everything again).
    std::vector<Bounds> TakeChanges(int watch, bool& overflowed);

  private:
    struct Pair {
        Ref<Collider2D> a, b;
        uint64_t idA, idB;
        bool operator<(const Pair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
        bool SameAs(const Pair& o) const { return idA == o.idA && idB == o.idB; }
    };
    void SendEvents();
    /// Notes the boxes `c`'s fixture covers now for every watch of its layer.
    void NoteChange(const Collider2D& c);
    /// The same for every collider on `body`.
    void NoteChange(b2Body* body);

    struct ChangeWatch {
        LayerMask mask;
        std::vector<b2AABB> boxes;
        bool overflowed = false;
    };
    /// A watch holds at most this many boxes; past it the caller looks at everything again.
    static constexpr size_t kMaxWatchedBoxes = 8192;
    std::vector<ChangeWatch> watches_;

    /// Drops the Box2D world whole, for a new empty one, once everything in it has been abandoned.
    void DropIfAbandoned();

    /// The shared static body of the square of the world around `p`.
    b2Body* StaticBodyAt(Vector2 p);
    static constexpr float kStaticSquare = 16.0f;

    std::unique_ptr<b2World> world_;
    std::unordered_map<int64_t, b2Body*> staticBodies_;
    size_t abandoned_ = 0;  // colliders and bodies left in world_ to go with it
    std::vector<Ref<Collider2D>> dirtyColliders_;
    std::vector<Ref<Rigidbody2D>> dirtyBodies_;
    std::vector<Ref<Rigidbody2D>> bodies_;
    std::vector<Pair> contacts_;
    size_t colliderCount_ = 0;
};

}  // namespace engine
