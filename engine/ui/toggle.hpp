#pragma once
#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/ui/event_binding.hpp"
#include "engine/ui/pointer_target.hpp"

namespace engine {

/// An on/off switch. A tap by the player flips it and runs `onValueChanged` once (an operation that
/// takes an int gets 1 for on, 0 for off, unless the binding fixes "arg"). Changes made by code
/// (SetIsOn, SetIsOnWithoutNotify, loading) never run it. The optional `graphic` (a check mark) is
/// shown while on.
class Toggle : public PointerTarget {
  public:
    /// Shown while on, hidden while off.
    Ref<GameObject> graphic;
    EventBinding onValueChanged;

    bool isOn() const { return isOn_; }
    /// Sets the state from code; does not run onValueChanged.
    void SetIsOn(bool on);
    /// Sets the state from code; does not run onValueChanged.
    void SetIsOnWithoutNotify(bool on) { SetIsOn(on); }
    /// Adds a listener called with the new state on every change by the player.
    void AddListener(std::function<void(bool)> listener);
    /// The player's tap: flips the state and runs onValueChanged.
    void PlayerToggle();
    /// A press released over it is the player's tap.
    void OnPointerDown(Vector2) override {}
    void OnPointerClick(Vector2) override { PlayerToggle(); }

    static void DeclareFields(FieldTable<Toggle>& t);
    void OnBecameActive() override { UpdateGraphic(); }

  private:
    void UpdateGraphic();
    bool isOn_ = false;
};

}  // namespace engine
