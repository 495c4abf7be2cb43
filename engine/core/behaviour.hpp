#pragma once
#include <cstddef>

#include "engine/core/component.hpp"
#include "engine/core/coroutine.hpp"

namespace engine {

class Collider2D;

/// A component with game code. The engine calls its entry points while its object is active in the
/// hierarchy and the behaviour is enabled.
class Behaviour : public Component {
  public:
    /// Once, when the object is first active (at scene load or when first shown).
    virtual void Awake() {}
    /// Each time the object becomes active.
    virtual void OnEnable() {}
    /// Each time the object stops being active, and before it is destroyed.
    virtual void OnDisable() {}
    /// Once, before the first FixedUpdate or Update.
    virtual void Start() {}
    /// Every physics step.
    virtual void FixedUpdate() {}
    /// Every frame.
    virtual void Update() {}
    /// Every frame, after all Updates and routines.
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    /// A tap on a collider of this object.
    virtual void OnMouseDown() {}
    /// When the object is destroyed.
    virtual void OnDestroy() {}
    /// The app went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    /// The phone's back key was pressed.
    virtual void OnBackButton() {}

    /// Starts a routine owned by this behaviour; its first pass runs before this returns.
    RoutineId StartCoroutine(Coroutine routine);
    /// Stops every routine this behaviour started.
    void StopAllCoroutines();
    /// How many routines this behaviour started are still under way.
    size_t RunningCoroutineCount() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

  private:
    friend class Scene;
    friend class GameObject;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
};

}  // namespace engine
