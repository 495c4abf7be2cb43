#pragma once
#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/vector.hpp"
#include "engine/ui/event_binding.hpp"
#include "engine/ui/pointer_target.hpp"

namespace engine {

/// A tappable UI control. A tap on it (while it and its object are active and `interactable`) runs its
/// `onClick` calls and listeners when the finger lifts over it; a finger that slides off first cancels.
/// Its graphics draw darker while held and for a moment after a click, and dimmed while it is not
/// interactable.
class Button : public PointerTarget {
  public:
    EventBinding onClick;

    /// Adds a call from code, run after the scene's bound calls.
    void AddListener(std::function<void()> listener) { onClick.AddListener(std::move(listener)); }
    /// What a tap does: feedback, then the calls.
    void Click();
    /// A press shows it held; the release over it clicks it.
    void OnPointerDown(Vector2) override { held_ = true; }
    void OnPointerUp(Vector2) override { held_ = false; }
    void OnPointerClick(Vector2) override { Click(); }
    void OnPointerCancel() override { held_ = false; }
    /// True while a finger holds it, and for about 0.1 s of unscaled time after a tap.
    bool pressed() const;
    /// The tint its graphics are multiplied by now.
    Color Tint() const;

    /// Makes `feedback` run first on every click of every button of this run (the game's click sound),
    /// until `owner` clears it or another owner sets its own.
    static void SetClickFeedback(const void* owner, std::function<void()> feedback);
    /// Drops the click feedback if `owner` set it.
    static void ClearClickFeedback(const void* owner);

    static void DeclareFields(FieldTable<Button>& t);

  private:
    double pressedUntil_ = -1.0;
    bool held_ = false;
};

}  // namespace engine
