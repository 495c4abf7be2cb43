#pragma once
#include "engine/core/component.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/vector.hpp"

namespace engine {

/// An orthographic 2D camera. The view is centred on its object's drawn position; `orthographicSize` is half
/// the view's height in world units and the width follows the screen's aspect. Camera rotation is not
/// used. Screen points are pixels with the origin at the bottom-left corner of the screen.
class Camera : public Component {
  public:
    /// Half the view height in world units.
    float orthographicSize = 5.0f;
    /// The colour the frame is cleared to before the world is drawn.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    /// The camera that draws the active scene: the first active one tagged "MainCamera", else the first
    /// active camera; nullptr when the scene has none.
    static Camera* main();

    /// Maps a screen pixel (bottom-left origin) to the world; z becomes the camera's z plus `screen.z`.
    Vector3 ScreenToWorldPoint(Vector3 screenPixel) const;
    /// Maps a world point to a screen pixel (bottom-left origin); z is the depth in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// World units per screen pixel at the current screen size.
    float UnitsPerPixel() const;

    static void DeclareFields(FieldTable<Camera>& t);

    void OnBecameActive() override;
    void OnBecameInactive() override;
    void OnRemoved() override;
};

}  // namespace engine
