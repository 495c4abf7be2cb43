#pragma once
#include <optional>
#include <string_view>

#include "engine/core/vector.hpp"

namespace engine {

class GameObject;
class PointerTarget;
class Collider2D;
class Scene;

/// What is under a screen pixel, the way a tap sees it.
struct UiHit {
    /// The interactable pointer target (a button, slider, toggle...) that takes the tap, or nullptr.
    PointerTarget* control = nullptr;
    /// A visible raycast target (or a control) is under the point: the world behind gets nothing.
    bool blocked = false;
};

/// Finds the topmost interactable pointer target under `pixel` (screen pixels, origin bottom-left).
/// Hidden objects and targets that are not interactable (with their own graphics) let the tap through;
/// any other visible graphic with raycastTarget stops it.
UiHit HitTestUi(const Scene& scene, Vector2 pixel);

/// The collider of the world under `pixel` seen through the main camera (every layer); among several,
/// the one whose object's sprite is drawn on top. nullptr when none or when there is no camera.
Collider2D* HitTestWorld(const Scene& scene, Vector2 pixel);

/// The on-screen centre in pixels (origin bottom-left) of a visible object: its rectangle's centre for
/// UI, else its collider's or sprite's centre through the main camera. nullopt when it is inactive,
/// has nothing to show or its centre is off the screen.
std::optional<Vector2> ScreenCentreOf(const GameObject& go);

/// A finger's tap (queued for the next frame) on the on-screen centre of the first object named `name`
/// that is shown; false, and no tap, when none is.
bool PressObjectNamed(const Scene& scene, std::string_view name);

}  // namespace engine
