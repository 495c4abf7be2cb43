#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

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
    /// Every physics step. (The empty ones here tell the scene that a type has none, so that it stops
    /// visiting the behaviour for it.)
    virtual void FixedUpdate() { unused_ |= kNoFixedUpdate; }
    /// Every frame.
    virtual void Update() { unused_ |= kNoUpdate; }
    /// Every frame, after all Updates and routines.
    virtual void LateUpdate() { unused_ |= kNoLateUpdate; }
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

  protected:
    /// Leaves the LateUpdate pass until WakeLateUpdate, for a behaviour whose LateUpdate has nothing to do
    /// until something calls it. `clock` goes on gaining each later frame's scaled frame time meanwhile
    /// (nothing while paused), added as LateUpdate would have added it.
    void SleepLateUpdate(float clock);
    /// Rejoins the LateUpdate pass in its place (from the next pass when called during one); returns the
    /// clock as it ran on.
    float WakeLateUpdate();
    bool lateUpdateSleeping() const { return sleepClock_ != nullptr; }
    /// The sleeping clock's time now (only while sleeping).
    float SleepingClock() const;

  private:
    friend class Scene;
    friend class GameObject;
    // The time of sleeping behaviours that went to sleep in one LateUpdate pass at one time: they share it.
    struct SleepClock {
        float time = 0.0f;
        int64_t pass = 0;
    };
    static constexpr uint8_t kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4;
    // The scene's bookkeeping: the order of registration, the place in its list of behaviours and in each
    // of its pass lists (-1: not in it), and the entry points found to be empty.
    std::shared_ptr<SleepClock> sleepClock_;
    uint64_t order_ = 0;
    int32_t slot_ = -1;
    int32_t passSlot_[4] = {-1, -1, -1, -1};
    uint8_t unused_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
};

}  // namespace engine
