/*
 * Keeps the queue of waiting input events and the flags that game code reads, all in one
 * InputState record owned by the current RunContext. The Inject calls only append to the queue, so
 * nothing reacts until the dispatcher drains it with TakeEvents. While it works through the batch,
 * the dispatcher publishes the results through the Set calls, and the plain getters return them.
 */
#include "engine/input/input.hpp"

#include <utility>

#include "engine/core/run_context.hpp"

namespace engine {
namespace {
struct InputState {
    std::vector<InputEvent> queue;
    Vector2 mouse;
    bool back = false;
    bool held = false;
    Vector2 worldDrag;
    bool worldDragging = false;
    std::function<void(Vector2)> observer;
};
InputState& State() {
    // Fetched afresh on each call, so a reference to one run's record is not carried into the
    // next.
    return RunContext::Current().Service<InputState>();
}
}  // namespace

Vector2 Input::mousePosition() {
    return State().mouse;
}

void Input::InjectTap(Vector2 pixel) {
    // Press and release are queued back to back at one pixel with no move between them, so a tap
    // cannot turn into a drag.
    State().queue.push_back({InputEvent::Kind::Down, pixel});
    State().queue.push_back({InputEvent::Kind::Up, pixel});
}

void Input::InjectPointerDown(Vector2 pixel) {
    State().queue.push_back({InputEvent::Kind::Down, pixel});
}
void Input::InjectPointerMove(Vector2 pixel) {
    State().queue.push_back({InputEvent::Kind::Move, pixel});
}
void Input::InjectPointerUp(Vector2 pixel) {
    State().queue.push_back({InputEvent::Kind::Up, pixel});
}
void Input::InjectBackKey() {
    State().queue.push_back({InputEvent::Kind::Back, {}});
}

void Input::SetTapObserver(std::function<void(Vector2)> observer) {
    State().observer = std::move(observer);
}

bool Input::backKeyPressed() {
    return State().back;
}
bool Input::pointerHeld() {
    return State().held;
}

Vector2 Input::worldDrag() {
    return State().worldDrag;
}
bool Input::worldDragging() {
    return State().worldDragging;
}

std::vector<InputEvent> Input::TakeEvents() {
    std::vector<InputEvent> out;
    // The swap empties the queue before any event is handled. Events queued by a handler wait for
    // the next call and cannot disturb the list being walked.
    out.swap(State().queue);
    return out;
}

void Input::SetMousePosition(Vector2 pixel) {
    State().mouse = pixel;
}
void Input::SetBackKeyPressed(bool pressed) {
    State().back = pressed;
}
void Input::SetPointerHeld(bool held) {
    State().held = held;
}

void Input::SetWorldDrag(Vector2 moved, bool dragging) {
    State().worldDrag = moved;
    State().worldDragging = dragging;
}

void Input::NotifyTap(Vector2 pixel) {
    // Calling an empty std::function throws, so the check is needed when no observer is set.
    if (State().observer)
        State().observer(pixel);
}

}  // namespace engine
