/*
 * Forwards static physics queries to the PhysicsWorld of the active scene, converting engine
 * vectors to Box2D ones. Nothing is kept here between calls, so a watch number from WatchChanges
 * has meaning only in the world that was active when it was made.
 */
#include "engine/physics/physics2d.hpp"

#include "engine/core/run_context.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {
namespace {
// Throws when no scene is active, so every query here needs a loaded scene.
PhysicsWorld& World() {
    Scene* scene = RunContext::Current().activeScene();
    if (!scene)
        throw NoEngineError("physics query with no scene loaded");
    return PhysicsWorld::Of(*scene);
}
}  // namespace

LayerMask Physics2D::DefaultRaycastLayers() {
    int ignore = LayerMask::NameToLayer("Ignore Raycast");
    LayerMask m{0xFFFFFFFFu};
    // A negative index means that no layer has the name, and the mask then stays full. Were the
    // layer number 2, clearing its bit would give 0xFFFFFFFB.
    if (ignore >= 0)
        m.value &= ~(1u << ignore);
    return m;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask layerMask) {
    return World().Raycast(b2Vec2(origin.x, origin.y), b2Vec2(direction.x, direction.y), distance, layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, LayerMask layerMask) {
    return World().OverlapCircleAll(b2Vec2(point.x, point.y), radius, layerMask);
}

std::vector<Collider2D*> Physics2D::CollidersInArea(Vector2 lower, Vector2 upper, LayerMask layerMask) {
    return World().CollidersInArea(b2Vec2(lower.x, lower.y), b2Vec2(upper.x, upper.y), layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, LayerMask layerMask) {
    return World().OverlapPoint(b2Vec2(point.x, point.y), layerMask);
}

int Physics2D::WatchChanges(LayerMask layerMask) {
    return World().Watch(layerMask);
}

std::vector<Bounds> Physics2D::TakeChanges(int watch, bool& overflowed) {
    return World().TakeChanges(watch, overflowed);
}

}  // namespace engine
