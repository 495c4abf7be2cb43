#pragma once
#include <string_view>
#include <vector>

#include "engine/core/vector.hpp"

namespace engine {

class GameObject;

/// Position, rotation about the screen axis (degrees, counter-clockwise) and scale of a scene object,
/// relative to its parent.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    /// World position, through all parents.
    Vector3 position() const;
    void SetPosition(Vector3 world);
    /// World rotation about the screen axis in degrees.
    float rotation() const;
    void SetRotation(float worldDegrees);
    /// World scale (the product of the scales up the hierarchy).
    Vector3 lossyScale() const;

    /// Maps a point from this object's local space to world space.
    Vector3 TransformPoint(Vector3 local) const;
    /// Maps a world point into this object's local space.
    Vector3 InverseTransformPoint(Vector3 world) const;

    GameObject* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world placement is kept, otherwise the local values are.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    /// The direct child with this name, or nullptr.
    GameObject* Find(std::string_view name) const;
    GameObject& gameObject() const { return owner_; }

  private:
    friend class GameObject;
    friend class Scene;
    void Changed();

    GameObject& owner_;
    Vector3 localPosition_{};
    float localRotation_ = 0.0f;
    Vector3 localScale_{1, 1, 1};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
};

}  // namespace engine
