#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/vector.hpp"

namespace engine {

class GameObject;

/// Position, rotation about the screen axis (degrees, counter-clockwise) and scale of a scene object,
/// relative to its parent.
///
/// The simulation moves objects on fixed physics steps, while frames come at the display's rate. So
/// that motion looks even at any frame rate, a position change made inside a fixed step is drawn part
/// way between where the object stood before that step and where it stands after it, by how far the
/// clock has run past the step (`drawnPosition`); a frame therefore shows the world at most one step
/// behind the simulation. Everything else reads the simulated `position`.
class Transform {
  public:
    explicit Transform(GameObject& owner);

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    /// World position, through all parents.
    Vector3 position() const;
    void SetPosition(Vector3 world);
    /// Where the object is drawn this frame: its world position, except that moves made in the last
    /// fixed step (its own and its parents') are shown part way through that step, by the share of a
    /// step the clock has run since. Moves made outside a fixed step, in the step the object was made
    /// in, or longer than `kMaxDrawnStep` in one step (a jump) are shown at once. Only drawing and the
    /// camera read it; game logic reads `position`.
    Vector3 drawnPosition() const;
    /// True while drawnPosition may differ from one frame to the next with no further move: some link
    /// of the chain moved in the current fixed step. Once false, it stays false until the next move.
    bool drawnInMotion() const;
    /// The longest move in one fixed step that is drawn as motion (world units); a longer one is a jump.
    static constexpr float kMaxDrawnStep = 1.0f;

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
    /// Moves the object to the end of its parent's children: drawn over its siblings and hit first.
    void SetAsLastSibling();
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
    /// Called before the local position changes: remembers where a move made in a fixed step started.
    void NoteMove();

    static constexpr int64_t kNoStep = -1;

    GameObject& owner_;
    Vector3 localPosition_{};
    float localRotation_ = 0.0f;
    Vector3 localScale_{1, 1, 1};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    // The fixed step the object was made in, and the last one that moved it (kNoStep: moved since by
    // something outside a step), with its local position before that step.
    int64_t bornInStep_ = kNoStep;
    int64_t movedInStep_ = kNoStep;
    Vector3 stepFrom_{};
};

}  // namespace engine
