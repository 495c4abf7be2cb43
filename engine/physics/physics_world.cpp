/*
 * Keeps a Box2D world in step with a scene's colliders and rigidbodies, answers spatial queries
 * and sends trigger events. Transform changes only queue objects as dirty; Sync applies them, and
 * it runs before each query and on both sides of the Box2D step. Still colliders share static
 * bodies, while those beside an active rigidbody sit on its body. Fixtures point back to their
 * colliders through user data, which is zeroed when a collider is abandoned during unloading.
 * Watches collect the world boxes where fixtures appear, vanish or move, so each change to a
 * fixture is noted around the change.
 */
#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace engine {
namespace {
// Reads back the address stored by Add. The result is null for an abandoned fixture, which may
// stay in the Box2D world for a while, so callers must test it.
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

bool Passes(Collider2D* c, LayerMask mask) {
    return c && c->enabled() && c->gameObject()->activeInHierarchy() && mask.Contains(c->gameObject()->layer);
}
}  // namespace

// Gravity is zero: bodies move only by the velocity given to them in Step.
PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))) {}

PhysicsWorld& PhysicsWorld::Of(const Scene& scene) {
    return scene.services().Get<PhysicsWorld>();
}
PhysicsWorld::~PhysicsWorld() = default;

// Puts the collider on its object's rigidbody when that is active, else on a shared static body.
// Does nothing if it already has a fixture.
void PhysicsWorld::Add(Collider2D* c) {
    if (c->fixture_)
        return;
    c->world_ = this;
    b2Body* body = nullptr;
    b2Transform place;
    place.SetIdentity();
    Rigidbody2D* rb = c->gameObject()->GetComponent<Rigidbody2D>();
    if (rb && rb->gameObject()->activeInHierarchy()) {
        rb->world_ = this;
        body = rb->EnsureBody();
        c->staticBody_ = false;
    } else {
        Vector2 p = c->gameObject()->transform().position().xy();
        c->builtAt_ = p;
        c->builtRotation_ = c->gameObject()->transform().rotation();
        // Shared static bodies stand at the origin without rotation, so the object's own placement
        // has to go into the shape's coordinates.
        place.Set(b2Vec2(p.x, p.y), c->builtRotation_ * b2_pi / 180.0f);
        body = StaticBodyAt(p);
        c->staticBody_ = true;
    }
    c->body_ = body;
    c->fixture_ = c->CreateFixture(body, place);
    c->fixture_->GetUserData().pointer = reinterpret_cast<uintptr_t>(c);
    // The scale baked into the shape. Sync compares it with the current one to decide whether the
    // fixture must be rebuilt.
    c->builtScale_ = c->gameObject()->transform().lossyScale();
    c->dirty_ = false;
    ++colliderCount_;
    // Needs fixture_ and body_, so it comes after they are set; Remove notes its change before
    // clearing them for the same reason.
    NoteChange(*c);
}

void PhysicsWorld::Remove(Collider2D* c) {
    if (!c->fixture_)
        return;
    NoteChange(*c);
    c->body_->DestroyFixture(c->fixture_);
    c->fixture_ = nullptr;
    c->body_ = nullptr;
    c->staticBody_ = false;
    --colliderCount_;
}

b2Body* PhysicsWorld::StaticBodyAt(Vector2 p) {
    // Box2D visits every body on every step, so still colliders share a few bodies, one per square of
    // the world; a square's fixtures are few enough for one to leave its body's list quickly.
    auto square = [](float v) {
        // Clamping keeps the conversion to an integer in range, and a position that is not finite
        // falls into square 0.
        float s = std::floor(v / kStaticSquare);
        return std::isfinite(s) ? static_cast<int64_t>(std::clamp(s, -1e9f, 1e9f)) : int64_t{0};
    };
    // The factor exceeds the span of y squares (-1e9 to 1e9), so no two squares share a key, and
    // the largest product, about 4e18, still fits in 64 bits. Square (1, -2) gives 4000000005.
    const int64_t key = square(p.x) * 4000000007LL + square(p.y);
    auto [it, added] = staticBodies_.try_emplace(key, nullptr);
    if (added) {
        b2BodyDef def;
        def.type = b2_staticBody;
        it->second = world_->CreateBody(&def);
    }
    return it->second;
}

// Cuts the links between collider and fixture but leaves the fixture in Box2D. Only colliders of
// an unloading scene come this way; the fixture goes when DropIfAbandoned replaces the world.
void PhysicsWorld::Abandon(Collider2D* c) {
    if (!c->fixture_)
        return;
    NoteChange(*c);
    c->fixture_->GetUserData().pointer = 0;  // queries and contacts pass it by from now on
    c->fixture_ = nullptr;
    c->body_ = nullptr;
    c->staticBody_ = false;
    --colliderCount_;
    ++abandoned_;
    DropIfAbandoned();
}

void PhysicsWorld::AbandonBody(Rigidbody2D* rb) {
    if (!rb->body_)
        return;
    for (b2Fixture* f = rb->body_->GetFixtureList(); f; f = f->GetNext())
        if (Collider2D* c = ColliderOf(f))
            Abandon(c);
    // Cleared only after the loop: while body_ is set, DropIfAbandoned sees a live body and keeps
    // the world, and with it the fixture list being walked.
    rb->body_ = nullptr;
    RemoveBody(rb);
    ++abandoned_;
    DropIfAbandoned();
}

// Replaces the Box2D world once something was abandoned and no collider or body is in use any
// more. Every container that points into the old world is emptied with it, and the forgotten
// contacts send no exit events.
void PhysicsWorld::DropIfAbandoned() {
    if (abandoned_ == 0 || colliderCount_ != 0)
        return;
    for (const auto& r : bodies_)
        if (r && r->body_)
            return;
    world_ = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
    staticBodies_.clear();
    bodies_.clear();
    contacts_.clear();
    dirtyColliders_.clear();
    dirtyBodies_.clear();
    abandoned_ = 0;
    for (ChangeWatch& w : watches_) {
        w.boxes.clear();
        w.overflowed = true;  // everything changed
    }
}

// The flag keeps a collider that moves many times between two syncs to one queue entry.
void PhysicsWorld::MarkDirty(Collider2D* c) {
    if (c->dirty_ || !c->fixture_)
        return;
    c->dirty_ = true;
    dirtyColliders_.push_back(Ref<Collider2D>(c));
}

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
    bodies_.push_back(Ref<Rigidbody2D>(rb));
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
    // Entries whose rigidbody no longer exists are swept out in the same pass.
    bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(),
                                 [rb](const Ref<Rigidbody2D>& r) { return !r || r.get() == rb; }),
                  bodies_.end());
}

void PhysicsWorld::MarkDirty(Rigidbody2D* rb) {
    if (rb->dirty_ || !rb->body_)
        return;
    rb->dirty_ = true;
    dirtyBodies_.push_back(Ref<Rigidbody2D>(rb));
}

// Bodies go first, so that a collider rebuilt afterwards is noted at its body's new place. Queue
// entries may be out of date: the object can be gone, out of the world or already handled, and is
// then skipped.
void PhysicsWorld::Sync() {
    if (!dirtyBodies_.empty()) {
        for (auto& r : dirtyBodies_) {
            Rigidbody2D* rb = r.get();
            if (!rb || !rb->body_ || !rb->dirty_)
                continue;
            rb->dirty_ = false;
            const Transform& t = rb->gameObject()->transform();
            Vector2 p = t.position().xy();
            // Noted before and after the move, so that a watcher learns of the area left as well
            // as the area entered.
            NoteChange(rb->body_);
            rb->body_->SetTransform(b2Vec2(p.x, p.y), t.rotation() * b2_pi / 180.0f);
            NoteChange(rb->body_);
        }
        dirtyBodies_.clear();
    }
    if (!dirtyColliders_.empty()) {
        for (auto& r : dirtyColliders_) {
            Collider2D* c = r.get();
            if (!c || !c->fixture_)
                continue;
            c->dirty_ = false;
            const Transform& t = c->gameObject()->transform();
            Vector3 scale = t.lossyScale();
            if (!(scale == c->builtScale_)) {
                // The shape depends on the scale: rebuild the fixture.
                Remove(c);
                Add(c);
                continue;
            }
            // A collider on a rigidbody needs nothing more here, since its fixture moves with the
            // body.
            if (c->staticBody_) {
                // A shared body stays put: the fixture is made again where the object stands now (most
                // marks come from a parent set with the world position kept, which moves nothing).
                const Vector2 p = t.position().xy();
                if (p.x == c->builtAt_.x && p.y == c->builtAt_.y && t.rotation() == c->builtRotation_)
                    continue;
                Remove(c);
                Add(c);
            }
        }
        dirtyColliders_.clear();
    }
}

// Runs one fixed step: apply waiting transform changes, set velocities, let Box2D move the bodies,
// copy the positions back to the objects, then send trigger events. A body with zero velocity is
// not copied back.
void PhysicsWorld::Step(float dt) {
    Sync();
    const bool watched = !watches_.empty();
    for (auto& r : bodies_)
        if (Rigidbody2D* rb = r.get(); rb && rb->body_) {
            rb->body_->SetLinearVelocity(b2Vec2(rb->velocity_.x, rb->velocity_.y));
            if (watched && (rb->velocity_.x != 0.0f || rb->velocity_.y != 0.0f))
                NoteChange(rb->body_);
        }
    // Every fixture is a sensor and sensors cause no collision response, so one velocity and one
    // position iteration are enough.
    world_->Step(dt, 1, 1);
    // Bodies moved by their velocity carry their objects along.
    for (auto& r : bodies_) {
        Rigidbody2D* rb = r.get();
        if (!rb || !rb->body_ || (rb->velocity_.x == 0.0f && rb->velocity_.y == 0.0f))
            continue;
        b2Vec2 p = rb->body_->GetPosition();
        Transform& t = rb->gameObject()->transform();
        Vector3 now = t.position();
        // Box2D knows only x and y, so the object keeps its own z.
        t.SetPosition(Vector3(p.x, p.y, now.z));
        rb->dirty_ = false;  // the body is already there
        if (watched)
            NoteChange(rb->body_);
    }
    Sync();
    // Events go out after the Box2D step has ended: the Box2D world is locked while it steps, and
    // handlers may add, move or remove colliders.
    SendEvents();
}

// The number returned is the watch's index in watches_, as TakeChanges expects it.
int PhysicsWorld::Watch(LayerMask mask) {
    watches_.push_back(ChangeWatch{mask, {}, false});
    return static_cast<int>(watches_.size()) - 1;
}

// Hands over the boxes of one watch and resets it. An unknown watch number gives an empty list
// with `overflowed` false.
std::vector<Bounds> PhysicsWorld::TakeChanges(int watch, bool& overflowed) {
    std::vector<Bounds> out;
    overflowed = false;
    if (watch < 0 || static_cast<size_t>(watch) >= watches_.size())
        return out;
    Sync();  // moves waiting for the next step count as made
    ChangeWatch& w = watches_[static_cast<size_t>(watch)];
    overflowed = w.overflowed;
    out.reserve(w.boxes.size());
    for (const b2AABB& b : w.boxes) {
        Vector2 lo{b.lowerBound.x, b.lowerBound.y}, hi{b.upperBound.x, b.upperBound.y};
        // Converts corners to centre and size: (1, 1) to (3, 5) becomes centre (2, 3) and size (2,
        // 4).
        out.push_back(Bounds{(lo + hi) * 0.5f, hi - lo});
    }
    w.boxes.clear();
    w.overflowed = false;
    return out;
}

// Adds the collider's current world box to every watch whose mask has its layer. It does nothing
// without a fixture, because the box is computed from the fixture's shape and body.
void PhysicsWorld::NoteChange(const Collider2D& c) {
    if (watches_.empty() || !c.fixture_)
        return;
    const int layer = c.gameObject()->layer;
    b2AABB box;
    c.fixture_->GetShape()->ComputeAABB(&box, c.body_->GetTransform(), 0);
    for (ChangeWatch& w : watches_) {
        // An overflowed watch already tells its reader to look at everything, so it records
        // nothing more until it is read.
        if (!w.mask.Contains(layer) || w.overflowed)
            continue;
        // A body moving a step at a time: its boxes join the recent one they touch while that stays small,
        // so a walk notes a box every cell or two, not one every step.
        constexpr float kMergedSide = 2.0f;
        bool merged = false;
        // Only the last eight boxes are tried, which bounds the cost of each note.
        const size_t recent = std::min<size_t>(w.boxes.size(), 8);
        for (size_t i = w.boxes.size() - recent; i < w.boxes.size() && !merged; ++i) {
            b2AABB& near = w.boxes[i];
            b2AABB joined;
            joined.Combine(near, box);
            b2Vec2 side = joined.upperBound - joined.lowerBound;
            // With unit boxes walking along x, 0 to 1 and 0.9 to 1.9 join into a box 1.9 wide. The
            // next, 1.8 to 2.8, would make it 2.8 wide, over the limit, and starts a new one.
            if (b2TestOverlap(near, box) && side.x <= kMergedSide && side.y <= kMergedSide) {
                near = joined;
                merged = true;
            }
        }
        if (merged)
            continue;
        // Past the limit the list is dropped whole and the flag takes its place, so memory stays
        // bounded.
        if (w.boxes.size() >= kMaxWatchedBoxes) {
            w.boxes.clear();
            w.overflowed = true;
            continue;
        }
        w.boxes.push_back(box);
    }
}

void PhysicsWorld::NoteChange(b2Body* body) {
    if (watches_.empty())
        return;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (Collider2D* c = ColliderOf(f))
            NoteChange(*c);
}

// Compares the trigger pairs touching now with those of the previous step: a new pair enters, a
// pair in both stays and a missing one exits. Box2D makes contacts only where one of the bodies is
// dynamic, so two still colliders send no events.
void PhysicsWorld::SendEvents() {
    std::vector<Pair> current;
    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
        // Box2D keeps a contact as soon as the enlarged boxes of two fixtures overlap; only a
        // touching one means that the shapes themselves do.
        if (!c->IsTouching())
            continue;
        Collider2D* a = ColliderOf(c->GetFixtureA());
        Collider2D* b = ColliderOf(c->GetFixtureB());
        if (!a || !b || (!a->isTrigger && !b->isTrigger))
            continue;
        // The lower id goes first, so a pair looks the same in each step whichever fixture Box2D
        // lists first.
        if (a->id() > b->id())
            std::swap(a, b);
        current.push_back({Ref<Collider2D>(a), Ref<Collider2D>(b), a->id(), b->id()});
    }
    std::sort(current.begin(), current.end());

    // Calls the handlers on `self` about `other`; kind 0 is enter, 1 is stay and 2 is exit. The
    // references are looked up at delivery because an earlier handler may have destroyed either
    // collider.
    auto deliver = [](const Ref<Collider2D>& self, const Ref<Collider2D>& other, int kind) {
        Collider2D* s = self.get();
        Collider2D* o = other.get();
        if (!s || !o)
            return;
        GameObject* go = s->gameObject();
        if (!go->activeInHierarchy())
            return;
        // Copy: a handler may add components.
        std::vector<Behaviour*> targets = go->GetComponents<Behaviour>();
        for (Behaviour* b : targets) {
            if (!b->isActiveAndEnabled() || !other.get())
                continue;
            if (kind == 0)
                b->OnTriggerEnter2D(*o);
            else if (kind == 1)
                b->OnTriggerStay2D(*o);
            else
                b->OnTriggerExit2D(*o);
        }
    };

    // contacts_ is replaced before any handler runs and the loop uses local lists, so a handler
    // that leads to DropIfAbandoned clearing contacts_ does not disturb it.
    std::vector<Pair> previous = std::move(contacts_);
    contacts_ = current;
    size_t i = 0, j = 0;
    std::vector<Pair> exits;
    // Walks both sorted lists together. In id order, with current (1,2), (3,4) and previous (1,2),
    // (2,5), the pair (1,2) stays, (2,5) is set aside as an exit and (3,4) enters. Exits are
    // delivered last, after all enters and stays.
    while (i < current.size() || j < previous.size()) {
        if (j >= previous.size() || (i < current.size() && current[i] < previous[j])) {
            deliver(current[i].a, current[i].b, 0);
            deliver(current[i].b, current[i].a, 0);
            ++i;
        } else if (i >= current.size() || previous[j] < current[i]) {
            exits.push_back(previous[j]);
            ++j;
        } else {
            deliver(current[i].a, current[i].b, 1);
            deliver(current[i].b, current[i].a, 1);
            ++i;
            ++j;
        }
    }
    for (auto& p : exits) {
        deliver(p.a, p.b, 2);
        deliver(p.b, p.a, 2);
    }
}

// Finds the nearest passing collider along the ray. A direction of almost zero length, or a
// distance that is negative or NaN, returns an empty hit.
RaycastHit2D PhysicsWorld::Raycast(b2Vec2 origin, b2Vec2 direction, float distance, LayerMask mask) {
    Sync();
    RaycastHit2D best;
    float len = direction.Length();
    if (len < 1e-9f || std::isnan(distance) || distance < 0.0f)
        return best;
    b2Vec2 dir(direction.x / len, direction.y / len);

    // Colliders that contain the origin are hit at distance 0: the earliest created among them wins.
    if (Collider2D* inside = OverlapPoint(origin, mask)) {
        best.collider = inside;
        best.point = {origin.x, origin.y};
        best.normal = {-dir.x, -dir.y};
        best.distance = 0.0f;
        best.fraction = 0.0f;
        return best;
    }
    if (distance == 0.0f)
        return best;

    // Box2D needs a finite end point, so an endless ray is cut at 1e6 units. The reported fraction
    // is relative to this reach: with a distance of 10, a fraction of 0.25 gives a hit at 2.5.
    float reach = std::isinf(distance) ? 1e6f : distance;
    struct RayQuery : b2RayCastCallback {
        LayerMask mask;
        Collider2D* found = nullptr;
        float fraction = 1.0f;
        b2Vec2 point, normal;
        float ReportFixture(b2Fixture* f, const b2Vec2& pt, const b2Vec2& n, float frac) override {
            Collider2D* c = ColliderOf(f);
            // Returning -1 makes Box2D ignore this fixture and go on with the full ray.
            if (!Passes(c, mask))
                return -1.0f;
            if (!found || frac < fraction || (frac == fraction && c->id() < found->id())) {
                found = c;
                fraction = frac;
                point = pt;
                normal = n;
            }
            // Shortens the ray to this hit, so that farther fixtures drop out. At equal fractions
            // the collider created first wins.
            return frac;
        }
    } rq;
    rq.mask = mask;
    b2Vec2 end = origin + reach * dir;
    world_->RayCast(&rq, origin, end);
    if (rq.found) {
        best.collider = rq.found;
        best.point = {rq.point.x, rq.point.y};
        best.normal = {rq.normal.x, rq.normal.y};
        best.fraction = rq.fraction;
        best.distance = rq.fraction * reach;
    }
    return best;
}

// Box2D's tree supplies candidates from the square around the circle, and OverlapsCircle then
// decides on the collider's real shape.
std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(b2Vec2 centre, float radius, LayerMask mask) {
    Sync();
    struct Query : b2QueryCallback {
        Vector2 c;
        float r;
        LayerMask mask;
        std::vector<Collider2D*> out;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* col = ColliderOf(f);
            if (Passes(col, mask) && col->OverlapsCircle(c, r))
                out.push_back(col);
            return true;
        }
    } q;
    q.c = {centre.x, centre.y};
    q.r = radius;
    q.mask = mask;
    b2AABB box;
    box.lowerBound = centre - b2Vec2(radius, radius);
    box.upperBound = centre + b2Vec2(radius, radius);
    world_->QueryAABB(&q, box);
    // The tree reports fixtures in an order that depends on its layout; sorting by id gives
    // callers a repeatable one.
    std::sort(q.out.begin(), q.out.end(), [](Collider2D* a, Collider2D* b) { return a->id() < b->id(); });
    q.out.erase(std::unique(q.out.begin(), q.out.end()), q.out.end());
    return q.out;
}

std::vector<Collider2D*> PhysicsWorld::CollidersInArea(b2Vec2 lower, b2Vec2 upper, LayerMask mask) {
    Sync();
    struct Query : b2QueryCallback {
        Vector2 lower, upper;
        LayerMask mask;
        std::vector<Collider2D*> out;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* col = ColliderOf(f);
            if (!Passes(col, mask))
                return true;
            // The tree's boxes are fattened: keep only colliders whose own bounds reach the area.
            const Bounds b = col->bounds();
            // Edges count: a collider that only touches the rectangle is included.
            if (b.max().x >= lower.x && b.min().x <= upper.x && b.max().y >= lower.y && b.min().y <= upper.y)
                out.push_back(col);
            return true;
        }
    } q;
    q.lower = {lower.x, lower.y};
    q.upper = {upper.x, upper.y};
    q.mask = mask;
    b2AABB box;
    box.lowerBound = lower;
    box.upperBound = upper;
    world_->QueryAABB(&q, box);
    std::sort(q.out.begin(), q.out.end(), [](Collider2D* a, Collider2D* b) { return a->id() < b->id(); });
    q.out.erase(std::unique(q.out.begin(), q.out.end()), q.out.end());
    return q.out;
}

// Visits every candidate instead of stopping at the first, because the tree's order says nothing
// about which collider was created first.
Collider2D* PhysicsWorld::OverlapPoint(b2Vec2 point, LayerMask mask) {
    Sync();
    struct Query : b2QueryCallback {
        Vector2 p;
        LayerMask mask;
        Collider2D* found = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = ColliderOf(f);
            if (Passes(c, mask) && c->ContainsPoint(p) && (!found || c->id() < found->id()))
                found = c;
            return true;
        }
    } q;
    q.p = {point.x, point.y};
    q.mask = mask;
    b2AABB box;
    // The small box around the point gives the tree query an area, so colliders whose edge passes
    // through the point are still offered to ContainsPoint.
    box.lowerBound = point - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = point + b2Vec2(1e-4f, 1e-4f);
    world_->QueryAABB(&q, box);
    return q.found;
}

}  // namespace engine
