#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/vector.hpp"

namespace engine {

/// One pointer or key event waiting for the next tap dispatch (step 5 of a frame).
struct InputEvent {
    enum class Kind { Down, Move, Up, Back };
    Kind kind = Kind::Down;
    /// Screen pixel, origin at the bottom-left corner.
    Vector2 pixel;
};

/// The player's taps and the back key. Real touches, mouse clicks, the automation and tests all queue
/// events here; the input module hands them out in order when the next frame dispatches taps.
/// Positions are screen pixels with the origin at the bottom-left corner. The queue and the flags belong
/// to the running engine: a new run starts with none.
class Input {
  public:
    /// The pixel position of the current or last tap (or pointer position while dragging).
    static Vector2 mousePosition();
    /// Queues a tap (press and release at one point), handled exactly like a finger's tap.
    static void InjectTap(Vector2 pixel);
    /// Queues a press; with its release it makes a tap. Use Move and Up to drag (sliders, the view).
    static void InjectPointerDown(Vector2 pixel);
    static void InjectPointerMove(Vector2 pixel);
    static void InjectPointerUp(Vector2 pixel);
    /// Queues a press of the phone's back key (Escape on desktop).
    static void InjectBackKey();
    /// Calls `observer` with the position of every tap as it is dispatched (the recorder uses this);
    /// an empty function removes it.
    static void SetTapObserver(std::function<void(Vector2)> observer);
    /// True during the frame in which a back key press was dispatched.
    static bool backKeyPressed();
    /// True while a pointer is held down (between a dispatched press and its release).
    static bool pointerHeld();
    /// How far, in pixels, a drag on the world moved during this frame's dispatch (zero when none). A
    /// press on the world that moves farther than kDragStartPixels from where it went down is a drag,
    /// and its release is no tap.
    static Vector2 worldDrag();
    /// True from the moment a press on the world became a drag until its release.
    static bool worldDragging();
    static constexpr float kDragStartPixels = 24.0f;

    // ---- engine internals ----
    /// Takes every queued event, oldest first.
    static std::vector<InputEvent> TakeEvents();
    static void SetMousePosition(Vector2 pixel);
    static void SetBackKeyPressed(bool pressed);
    static void SetPointerHeld(bool held);
    static void SetWorldDrag(Vector2 moved, bool dragging);
    static void NotifyTap(Vector2 pixel);
};

}  // namespace engine
