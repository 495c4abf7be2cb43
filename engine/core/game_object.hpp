#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class Scene;
class Behaviour;

/// An object of a scene: name, tag, layer, active flag, transform and components. Owned by its scene;
/// create with Scene::CreateGameObject or Scene::Instantiate, remove with Scene::Destroy.
class GameObject : public Object {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    /// Physics layer index, 0 to 31.
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and all its parents.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides the object (and so its children). Runs Awake the first time it becomes active,
    /// then OnEnable; OnDisable when it stops being active.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    /// Destroy has been called on it (or a parent); it still exists until the end of the frame.
    bool isDestroyed() const { return destroyed_; }

    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    /// Adds a component made elsewhere (the scene loader builds them by type name).
    Component* AttachComponent(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        return out;
    }
    /// This object's component, else the first found depth-first in its children (active or not).
    template <class T>
    T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>())
            return t;
        for (GameObject* child : transform_.children())
            if (T* t = child->GetComponentInChildren<T>())
                return t;
        return nullptr;
    }
    /// The component whose registered type name is `typeName`, or nullptr.
    Component* GetComponentByName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Scene;
    friend class Transform;
    friend class Behaviour;
    void RefreshActiveInHierarchy(bool parentActive, bool notify);
    void NotifyTransformChanged();

    Scene* scene_;
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool live_ = false;   // set once the scene has woken it (creation finished)
    uint64_t order_ = 0;  // its place in the scene's order of creation
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace engine
