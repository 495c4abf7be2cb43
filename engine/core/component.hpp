#pragma once
#include <cstdint>
#include <string>

#include "engine/core/object.hpp"

namespace engine {

class GameObject;
class Transform;
struct LoadContext;
struct ComponentType;

/// A part of a scene object. Engine components (colliders, renderers) derive from this directly;
/// components with game code derive from Behaviour.
class Component : public Object {
  public:
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    /// The registered type name ("BoxCollider2D", "Grid"), or "" for an unregistered type.
    const std::string& TypeName() const;
    const ComponentType* Type() const { return type_; }

    /// Engine-internal notifications, in the order the object's lifetime produces them.
    virtual void OnAttached() {}
    virtual void OnBecameActive() {}
    virtual void OnBecameInactive() {}
    virtual void OnTransformChanged() {}
    virtual void OnRemoved() {}
    /// Called by the load that made the component once every reference of that load is resolved; a
    /// component whose loaded values cannot work fails the load here (`ctx.Fail`, naming the field).
    virtual void CheckLoaded(LoadContext& /*ctx*/) const {}

    template <class T>
    T* GetComponent() const;

  private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    int32_t typeSlot_ = -1;  // its place in the scene's list of its type
};

}  // namespace engine
