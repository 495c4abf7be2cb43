/*
 * Carries out the life cycle of objects and their components: attaching, waking, enabling,
 * disabling and passing on transform changes. An object's active state combines its own flag with
 * its parent's state, so a change runs down the whole subtree. Awake and OnEnable are called here
 * only on live, active objects, and enabledCalled_ records a delivered OnEnable so that OnDisable
 * follows only after one. Coroutines and late-update sleep are handed on to the scene and its run
 * context.
 */
#include "engine/core/game_object.hpp"

#include "engine/core/behaviour.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/run_context.hpp"
#include "engine/core/scene.hpp"

namespace engine {

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() = default;

// Takes ownership, so the returned pointer lasts only as long as the object keeps the component; c
// must not be null. Owner, type and scene index are set before OnAttached, so that hook can
// already rely on them.
Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    if (!raw->type_)
        raw->type_ = ComponentRegistry::Instance().Find(std::type_index(typeid(*raw)));
    components_.push_back(std::move(c));
    scene_->IndexComponent(*raw);
    raw->OnAttached();
    if (auto* b = dynamic_cast<Behaviour*>(raw))
        scene_->RegisterBehaviour(b);
    if (live_ && activeInHierarchy_) {
        // Added to a live, active object: wake it like a new object.
        raw->OnBecameActive();
        if (auto* b = dynamic_cast<Behaviour*>(raw)) {
            // Set before the call so that SetEnabled inside Awake does not run Awake again.
            b->awoken_ = true;
            b->Awake();
            // Awake may have disabled the behaviour or deactivated the object, so both are checked
            // afresh.
            if (b->enabled_ && activeInHierarchy_) {
                b->enabledCalled_ = true;
                b->OnEnable();
            }
        }
    }
    return raw;
}

Component* GameObject::GetComponentByName(std::string_view typeName) const {
    for (const auto& c : components_)
        if (c->TypeName() == typeName)
            return c.get();
    return nullptr;
}

// The object's own flag changes even under an inactive parent, but then nothing wakes until the
// parent does.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    GameObject* p = transform_.parent();
    RefreshActiveInHierarchy(p ? p->activeInHierarchy() : true, true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive, bool notify) {
    bool now = parentActive && activeSelf_ && !destroyed_;
    bool was = activeInHierarchy_;
    // Stored before the callbacks below, so they see the new state.
    activeInHierarchy_ = now;
    if (notify && live_ && now != was) {
        if (now) {
            scene_->WakeObjects({this}, {});
        } else {
            for (auto& c : components_)
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enabledCalled_) {
                    b->enabledCalled_ = false;
                    // OnDisable comes before StopOwner, so the stop also covers a coroutine
                    // started in OnDisable.
                    b->OnDisable();
                    scene_->run().routines().StopOwner(b);
                }
            for (auto& c : components_)
                c->OnBecameInactive();
        }
    }
    // Copy: a child's callbacks may re-parent objects.
    auto kids = transform_.children();
    // Passes the member rather than the local now, because a callback above may have changed it
    // again. A child whose own flag is off stays inactive when its parent wakes.
    for (GameObject* child : kids)
        child->RefreshActiveInHierarchy(activeInHierarchy_, notify);
}

// An object's own components hear of the move before its children do, and inactive objects are
// told too. The child list is not copied here, so OnTransformChanged must not re-parent objects.
void GameObject::NotifyTransformChanged() {
    for (auto& c : components_)
        c->OnTransformChanged();
    for (GameObject* child : transform_.children())
        child->NotifyTransformChanged();
}

Transform& Component::transform() const {
    return gameObject_->transform();
}

const std::string& Component::TypeName() const {
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string empty;
    return type_ ? type_->name : empty;
}

RoutineId Behaviour::StartCoroutine(Coroutine routine) {
    return gameObject()->scene().run().routines().Start(*this, std::move(routine));
}

void Behaviour::StopAllCoroutines() {
    gameObject()->scene().run().routines().StopOwner(this);
}

size_t Behaviour::RunningCoroutineCount() const {
    return gameObject()->scene().run().routines().CountOwnedBy(this);
}

void Behaviour::SleepLateUpdate(float clock) {
    if (GameObject* go = gameObject())
        go->scene().SleepLate(*this, clock);
}

float Behaviour::WakeLateUpdate() {
    GameObject* go = gameObject();
    return go ? go->scene().WakeLate(*this) : 0.0f;
}

float Behaviour::SleepingClock() const {
    return sleepClock_ ? sleepClock_->time : 0.0f;
}

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on)
        return;
    enabled_ = on;
    GameObject* go = gameObject();
    // On an object that is not live or not active only the flag changes, and no callback runs.
    if (!go || !go->live_ || !go->activeInHierarchy())
        return;
    if (on) {
        if (!awoken_) {
            awoken_ = true;
            Awake();
        }
        enabledCalled_ = true;
        OnEnable();
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
        go->scene().run().routines().StopOwner(this);
    }
}

// Does not look at live_ or awoken_, so a true result is no proof that Awake has run.
bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

}  // namespace engine
