/*
 * Holds an object's local placement and works out world values by walking up the parents on each
 * call; no world value is cached. Setters store the local value first and then call Changed, so
 * whoever is notified reads the new state. The position setters call NoteMove before they write,
 * which records where a fixed step's move began, and drawnPosition blends from those records.
 * SetParent keeps parent_ and the parent's children_ list in agreement.
 */
#include "engine/core/transform.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.hpp"
#include "engine/core/run_context.hpp"

namespace engine {
namespace {
// Turns counter-clockwise in the x-y plane and leaves z alone: (1, 0) by 90 degrees gives (0, 1).
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0.0f)
        return v;
    double r = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    double c = std::cos(r), s = std::sin(r);
    return {static_cast<float>(v.x * c - v.y * s), static_cast<float>(v.x * s + v.y * c), v.z};
}

// The running clock, or nullptr outside a run (objects built by tools and tests without an engine).
const TimeState* Clock() {
    return RunContext::Exists() ? &RunContext::Current().time() : nullptr;
}
}  // namespace

// An object made inside a fixed step remembers that step, so its first placements are not drawn as
// a slide from the origin.
Transform::Transform(GameObject& owner) : owner_(owner) {
    if (const TimeState* t = Clock(); t && t->inFixedStep)
        bornInStep_ = t->fixedStepCount;
}

// Must run before localPosition_ is overwritten, because it saves the old value as the start of
// the move.
void Transform::NoteMove() {
    const TimeState* t = Clock();
    // Placed outside a step, or just made: there is no earlier picture of it to move from.
    if (!t || !t->inFixedStep || bornInStep_ == t->fixedStepCount) {
        // Forgetting the step's move also drops a blend still in progress, so the new place is
        // drawn at once.
        movedInStep_ = kNoStep;
        return;
    }
    // Only the first move of a step saves the start. Moves from 0 to 0.2 and then to 0.3 in one
    // step keep stepFrom_ at 0, so the whole 0.3 is blended.
    if (movedInStep_ != t->fixedStepCount) {
        stepFrom_ = localPosition_;
        movedInStep_ = t->fixedStepCount;
    }
}

Vector3 Transform::drawnPosition() const {
    Vector3 p = position();
    const TimeState* t = Clock();
    if (!t)
        return p;
    // The share of the last step not yet shown. With a fraction of 0.25, behind is 0.75, so a move
    // from 2.0 to 2.4 is drawn at 2.4 - 0.3 = 2.1.
    float behind = 1.0f - t->StepFraction();
    if (behind <= 0.0f)
        return p;
    // Each moving link of the chain shifts the whole subtree below it back along its own last step.
    for (const Transform* a = this; a; a = a->parent_ ? &a->parent_->transform() : nullptr) {
        // A link that did not move in the latest step has nothing to take back, but its parents
        // may have.
        if (a->movedInStep_ != t->fixedStepCount)
            continue;
        Vector3 step = a->localPosition_ - a->stepFrom_;
        if (a->parent_) {
            const Transform& up = a->parent_->transform();
            // The step is a displacement, not a point. Subtracting the parent's own position
            // cancels the translation and leaves only the rotation and scale of the chain.
            step = up.TransformPoint(step) - up.position();
        }
        // The limit is tested for each link in world units, so a parent's jump does not stop its
        // child's own small move from being blended.
        if (step.magnitude() <= kMaxDrawnStep)
            p = p - step * behind;
    }
    return p;
}

bool Transform::drawnInMotion() const {
    const TimeState* t = Clock();
    if (!t)
        return false;
    for (const Transform* a = this; a; a = a->parent_ ? &a->parent_->transform() : nullptr)
        if (a->movedInStep_ == t->fixedStepCount)
            return true;
    return false;
}

void Transform::Changed() {
    owner_.NotifyTransformChanged();
}

void Transform::SetLocalPosition(Vector3 p) {
    NoteMove();
    localPosition_ = p;
    Changed();
}
void Transform::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    Changed();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Changed();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // The order is scale, rotate, translate, then the parent's turn. With scale 2, rotation 90 and
    // position (5, 0), the local point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
    Vector3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    Vector3 inParent = Rotate(scaled, localRotation_) + localPosition_;
    return parent_ ? parent_->transform().TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes TransformPoint from the outside in: the parents first, then this object's
    // translation, rotation and scale.
    Vector3 inParent = parent_ ? parent_->transform().InverseTransformPoint(world) : world;
    Vector3 d = Rotate(inParent - localPosition_, -localRotation_);
    // An axis scaled to zero has no inverse, so it maps to 0 rather than to infinity or NaN.
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {div(d.x, localScale_.x), div(d.y, localScale_.y), div(d.z, localScale_.z)};
}

Vector3 Transform::position() const {
    return parent_ ? parent_->transform().TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    NoteMove();
    localPosition_ = parent_ ? parent_->transform().InverseTransformPoint(world) : world;
    Changed();
}

float Transform::rotation() const {
    // Angles are summed and not wrapped: 350 under a parent at 20 gives 370.
    return parent_ ? parent_->transform().rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float worldDegrees) {
    localRotation_ = parent_ ? worldDegrees - parent_->transform().rotation() : worldDegrees;
    Changed();
}

Vector3 Transform::lossyScale() const {
    if (!parent_)
        return localScale_;
    Vector3 p = parent_->transform().lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void Transform::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_)
        return;
    for (GameObject* p = parent; p; p = p->transform().parent_)
        if (p == &owner_)
            return;  // a parent cannot become its own child
    // The world placement has to be read before the links change, since afterwards it would be
    // computed through the new parent.
    Vector3 worldPos = position();
    float worldRot = rotation();
    Vector3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->transform().children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &owner_), siblings.end());
    }
    parent_ = parent;
    movedInStep_ = kNoStep;  // the old local positions mean nothing under the new parent
    if (parent_)
        parent_->transform().children_.push_back(&owner_);
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->transform().InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = parent_ ? worldRot - parent_->transform().rotation() : worldRot;
        if (parent_) {
            Vector3 ps = parent_->transform().lossyScale();
            auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
            // A world scale of 6 under a parent scale of 2 is stored as 3.
            localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        } else {
            localScale_ = worldScale;
        }
    }
    // A root has no parent to hide it, so it counts as under an active one. This comes after the
    // relinking and before Changed, so listeners meet the final hierarchy.
    owner_.RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy() : true, true);
    Changed();
}

void Transform::SetAsLastSibling() {
    if (!parent_)
        return;
    auto& siblings = parent_->transform().children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &owner_), siblings.end());
    siblings.push_back(&owner_);
    Changed();
}

GameObject* Transform::Find(std::string_view name) const {
    for (GameObject* c : children_)
        if (c->name == name)
            return c;
    return nullptr;
}

}  // namespace engine
