/*
 * Connects box and circle colliders and rigidbodies on game objects to Box2D fixtures and bodies.
 * Activation, enabling, transform and removal callbacks are passed to PhysicsWorld, which makes
 * and drops the fixtures; a null fixture_ means the collider is out of the world. The geometric
 * tests work from the object's current transform without touching Box2D, while CreateFixture bakes
 * size, scale and offset into a shape, so a new size or scale needs a new fixture. A rigidbody has
 * one dynamic body, created on first need by whichever of the two components gets there first.
 */
#include "engine/physics/collider2d.hpp"

#include <box2d/box2d.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/load_context.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace engine {
namespace {
// Ids start at 1 and rise with each construction. The counter is atomic, so colliders constructed
// on different threads still get distinct ids.
std::atomic<uint64_t> g_nextColliderId{1};

// Turns `v` counter-clockwise, so (1, 0) by 90 degrees gives (0, 1). Callers pass the negated
// world rotation to bring a world offset into a box's own axes; the zero case returns the input
// unrounded.
Vector2 RotateDeg(Vector2 v, float degrees) {
    if (degrees == 0.0f)
        return v;
    double r = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    double c = std::cos(r), s = std::sin(r);
    return {static_cast<float>(v.x * c - v.y * s), static_cast<float>(v.x * s + v.y * c)};
}

/// Adds `shape` to `body` as a massless sensor fixture: every collider is a sensor for Box2D.
b2Fixture* CreateSensorFixture(b2Body* body, const b2Shape& shape) {
    // Box2D clones the shape when it creates the fixture, so callers can pass one that lives on
    // their stack.
    b2FixtureDef def;
    def.shape = &shape;
    def.isSensor = true;
    def.density = 0.0f;
    return body->CreateFixture(&def);
}
}  // namespace

Collider2D::Collider2D() : id_(g_nextColliderId++) {}

// The fixture's user data holds this collider's address, so a fixture left behind would hand
// queries a dangling pointer.
Collider2D::~Collider2D() {
    if (world_ && fixture_)
        world_->Remove(this);
}

void Collider2D::CheckLoaded(LoadContext& ctx) const {
    Bounds b = bounds();
    // The comparison is negated so that NaN fails as well as a value that is too large. A box 3e8
    // wide around the origin reaches 1.5e8 and fails the 1e8 limit.
    for (float v : {b.min().x, b.min().y, b.max().x, b.max().y})
        if (!(std::fabs(v) <= kMaxWorldExtent)) {
            ctx.field = dynamic_cast<const CircleCollider2D*>(this) ? "radius" : "size";
            char box[128];
            std::snprintf(box, sizeof box, "(%g, %g) to (%g, %g)", static_cast<double>(b.min().x),
                          static_cast<double>(b.min().y), static_cast<double>(b.max().x),
                          static_cast<double>(b.max().y));
            ctx.Fail(std::string("the collider's world box ") + box + " reaches past " +
                     std::to_string(static_cast<int64_t>(kMaxWorldExtent)) +
                     " (its size, or the position and scale of its object and parents)");
        }
}

// Without a game object only the flag is stored; OnBecameActive reads it later. With one, the
// collider joins or leaves the physics world at once.
void Collider2D::SetEnabled(bool on) {
    if (enabled_ == on)
        return;
    enabled_ = on;
    GameObject* go = gameObject();
    if (!go)
        return;
    if (on && go->activeInHierarchy() && !fixture_ && !go->isDestroyed()) {
        PhysicsWorld::Of(go->scene()).Add(this);
    } else if (!on && fixture_) {
        world_->Remove(this);
    }
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return gameObject() ? gameObject()->GetComponent<Rigidbody2D>() : nullptr;
}

void Collider2D::OnBecameActive() {
    if (enabled_)
        PhysicsWorld::Of(gameObject()->scene()).Add(this);
}

void Collider2D::LeaveWorld() {
    if (!fixture_)
        return;
    // While the scene unloads, fixtures are left in place and the whole Box2D world is dropped at
    // the end, which saves destroying them one by one.
    if (gameObject()->scene().unloading())
        world_->Abandon(this);
    else
        world_->Remove(this);
}

void Collider2D::OnBecameInactive() {
    LeaveWorld();
}

// Only queues the collider. PhysicsWorld::Sync does the work before the next query or step, so
// several moves in between cost one update.
void Collider2D::OnTransformChanged() {
    if (fixture_)
        world_->MarkDirty(this);
}

void Collider2D::OnRemoved() {
    LeaveWorld();
}

// A fixture keeps its own copy of the shape, so a new size takes effect by removing and adding the
// collider. Outside the world nothing is needed: the next Add reads the current size.
void Collider2D::ShapeChanged() {
    if (fixture_) {
        PhysicsWorld* w = world_;
        w->Remove(this);
        w->Add(this);
    }
}

Vector2 Collider2D::WorldCentre() const {
    return gameObject()->transform().TransformPoint(Vector3(offset)).xy();
}
float Collider2D::WorldRotation() const {
    return gameObject()->transform().rotation();
}
// A mirrored object has a negative scale; the absolute value keeps half extents and radii from
// turning negative with it.
Vector2 Collider2D::AbsScale() const {
    Vector3 s = gameObject()->transform().lossyScale();
    return {std::fabs(s.x), std::fabs(s.y)};
}

// ---- box ----

void BoxCollider2D::SetSize(Vector2 s) {
    size_ = s;
    ShapeChanged();
}

// Projects the rotated half extents onto the world axes. A 4 by 2 box at scale 1 turned 90 degrees
// has half (2, 1), c = 0 and s = 1, so ext is (1, 2) and the world box is 2 by 4.
Bounds BoxCollider2D::bounds() const {
    Vector2 sc = AbsScale();
    Vector2 half{size_.x * sc.x * 0.5f, size_.y * sc.y * 0.5f};
    double r = static_cast<double>(WorldRotation()) * std::numbers::pi / 180.0;
    float c = static_cast<float>(std::fabs(std::cos(r))), s = static_cast<float>(std::fabs(std::sin(r)));
    // Quarter turns are exact: no stray 1e-8 from cos(90 degrees).
    if (c < 1e-6f)
        c = 0.0f;
    if (s < 1e-6f)
        s = 0.0f;
    Vector2 ext{c * half.x + s * half.y, s * half.x + c * half.y};
    return Bounds{WorldCentre(), ext * 2.0f};
}

// Undoes the box's rotation on the offset from its centre, then compares each axis with the half
// extent. The small margin keeps points on the edge inside despite rounding.
bool BoxCollider2D::ContainsPoint(Vector2 p) const {
    Vector2 sc = AbsScale();
    Vector2 d = RotateDeg(p - WorldCentre(), -WorldRotation());
    const float eps = 1e-6f;
    return std::fabs(d.x) <= size_.x * sc.x * 0.5f + eps && std::fabs(d.y) <= size_.y * sc.y * 0.5f + eps;
}

bool BoxCollider2D::OverlapsCircle(Vector2 centre, float radius) const {
    Vector2 sc = AbsScale();
    Vector2 half{size_.x * sc.x * 0.5f, size_.y * sc.y * 0.5f};
    Vector2 d = RotateDeg(centre - WorldCentre(), -WorldRotation());
    // The nearest point of the box to the circle's centre. With half (1, 1) and the centre at (3,
    // 1) it is (1, 1), a squared distance of 4, so radius 2 just touches and counts. A centre
    // inside the box is its own nearest point and overlaps at any radius.
    Vector2 closest{std::fmax(-half.x, std::fmin(d.x, half.x)), std::fmax(-half.y, std::fmin(d.y, half.y))};
    return (d - closest).sqrMagnitude() <= radius * radius;
}

// `place` is the identity on a rigidbody's body and the object's world placement on a shared
// static body.
b2Fixture* BoxCollider2D::CreateFixture(b2Body* body, const b2Transform& place) const {
    Vector3 s = gameObject()->transform().lossyScale();
    // The lower limit keeps a box of zero size or scale a polygon with some area. The half extents
    // drop the sign of the scale, but the offset below keeps it, so mirroring an object moves the
    // box to its other side.
    float hx = std::fmax(std::fabs(size_.x * s.x) * 0.5f, 0.001f);
    float hy = std::fmax(std::fabs(size_.y * s.y) * 0.5f, 0.001f);
    b2PolygonShape shape;
    shape.SetAsBox(hx, hy, b2Vec2(offset.x * s.x, offset.y * s.y), 0.0f);
    // The corners where a body standing at `place` would have them, computed as Box2D places a body's
    // shape, so that the world boxes come out the same to the bit.
    for (int32 i = 0; i < shape.m_count; ++i) {
        shape.m_vertices[i] = b2Mul(place, shape.m_vertices[i]);
        // Normals are directions: they take the rotation of `place` but not its translation.
        shape.m_normals[i] = b2Mul(place.q, shape.m_normals[i]);
    }
    shape.m_centroid = b2Mul(place, shape.m_centroid);
    return CreateSensorFixture(body, shape);
}

// "size" and "enabled" go through their setters so that a written value also updates the fixture.
// isTrigger is a plain field because it is read when events are sent, not when the fixture is
// made.
void BoxCollider2D::DeclareFields(FieldTable<BoxCollider2D>& t) {
    t.Property<Vector2>(
         "size", [](const BoxCollider2D& c) { return c.size_; },
         [](BoxCollider2D& c, const Vector2& v) { c.SetSize(v); })
        .Field("offset", &BoxCollider2D::offset)
        .Field("isTrigger", &BoxCollider2D::isTrigger)
        .Property<bool>(
            "enabled", [](const BoxCollider2D& c) { return c.enabled(); },
            [](BoxCollider2D& c, const bool& v) { c.SetEnabled(v); });
}

// ---- circle ----

void CircleCollider2D::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

// The larger axis keeps the shape a circle under uneven scale: radius 0.5 at scale (2, 3) gives
// 1.5.
float CircleCollider2D::WorldRadius() const {
    Vector2 s = AbsScale();
    return radius_ * std::fmax(s.x, s.y);
}

Bounds CircleCollider2D::bounds() const {
    float r = WorldRadius();
    return Bounds{WorldCentre(), {2 * r, 2 * r}};
}

bool CircleCollider2D::ContainsPoint(Vector2 p) const {
    float r = WorldRadius();
    return (p - WorldCentre()).sqrMagnitude() <= r * r + 1e-6f;
}

// Two circles overlap when their centres are no farther apart than the sum of the radii; squaring
// both sides avoids a square root.
bool CircleCollider2D::OverlapsCircle(Vector2 centre, float radius) const {
    float r = WorldRadius() + radius;
    return (centre - WorldCentre()).sqrMagnitude() <= r * r;
}

b2Fixture* CircleCollider2D::CreateFixture(b2Body* body, const b2Transform& place) const {
    Vector3 s = gameObject()->transform().lossyScale();
    b2CircleShape shape;
    shape.m_radius = std::fmax(WorldRadius(), 0.001f);
    shape.m_p = b2Mul(place, b2Vec2(offset.x * s.x, offset.y * s.y));
    return CreateSensorFixture(body, shape);
}

void CircleCollider2D::DeclareFields(FieldTable<CircleCollider2D>& t) {
    t.Property<float>(
         "radius", [](const CircleCollider2D& c) { return c.radius_; },
         [](CircleCollider2D& c, const float& v) { c.SetRadius(v); })
        .Field("offset", &CircleCollider2D::offset)
        .Field("isTrigger", &CircleCollider2D::isTrigger)
        .Property<bool>(
            "enabled", [](const CircleCollider2D& c) { return c.enabled(); },
            [](CircleCollider2D& c, const bool& v) { c.SetEnabled(v); });
}

// ---- body ----

Rigidbody2D::~Rigidbody2D() {
    DestroyBody();
}

// Returns the existing body or creates one at the object's current position and rotation.
// PhysicsWorld::Add may call this before OnBecameActive has run, hence the lookup of world_.
b2Body* Rigidbody2D::EnsureBody() {
    if (body_)
        return body_;
    if (!world_)
        world_ = &PhysicsWorld::Of(gameObject()->scene());
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.gravityScale = 0.0f;
    // Box2D skips contact updates between bodies that are not awake, so a resting body must stay
    // awake for its overlaps to keep being tested.
    def.allowSleep = false;
    def.fixedRotation = true;
    const Transform& t = gameObject()->transform();
    Vector2 p = t.position().xy();
    def.position.Set(p.x, p.y);
    def.angle = t.rotation() * b2_pi / 180.0f;
    body_ = world_->world().CreateBody(&def);
    world_->AddBody(this);
    return body_;
}

// Colliders are removed first because Box2D frees a body's fixtures along with it, which would
// leave their fixture_ pointers dangling. A second call finds body_ null and does nothing.
void Rigidbody2D::DestroyBody() {
    if (!body_)
        return;
    if (gameObject()->scene().unloading()) {
        world_->AbandonBody(this);
        return;
    }
    // Colliders on this body leave with it.
    for (Collider2D* c : gameObject()->GetComponents<Collider2D>())
        if (c->fixture_ && c->body_ == body_)
            world_->Remove(c);
    world_->world().DestroyBody(body_);
    world_->RemoveBody(this);
    body_ = nullptr;
}

void Rigidbody2D::OnBecameActive() {
    world_ = &PhysicsWorld::Of(gameObject()->scene());
    EnsureBody();
    // Colliders that joined the world before the body move onto it.
    for (Collider2D* c : gameObject()->GetComponents<Collider2D>())
        if (c->fixture_ && c->staticBody_) {
            // Add looks for the rigidbody again and, now that its body exists, puts the fixture
            // there instead of on a shared static body.
            c->world_->Remove(c);
            world_->Add(c);
        }
}

void Rigidbody2D::OnBecameInactive() {
    DestroyBody();
}
void Rigidbody2D::OnRemoved() {
    DestroyBody();
}

void Rigidbody2D::OnTransformChanged() {
    if (body_)
        world_->MarkDirty(this);
}

// Only stores the value; PhysicsWorld::Step hands it to Box2D at the start of each step.
void Rigidbody2D::SetVelocity(Vector2 v) {
    velocity_ = v;
}

Vector2 Rigidbody2D::position() const {
    return gameObject()->transform().position().xy();
}

void Rigidbody2D::DeclareFields(FieldTable<Rigidbody2D>& t) {
    t.Field("velocity", &Rigidbody2D::velocity_);
}

}  // namespace engine
