#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/vector.hpp"

namespace engine {

class Scene;

/// The root of a scene's user interface (by convention the object named "Canvas"). Its descendants are
/// laid out in reference pixels of a landscape screen of `referenceResolution` (1280x720 unless the scene
/// says otherwise) and drawn after the world, in hierarchy order (later siblings on top).
///
/// Scaling: the reference size is scaled by min(screenWidth / refWidth, screenHeight / refHeight), so the
/// whole reference layout always fits; on a wider screen the canvas is wider than the reference and
/// anchors spread the layout over it. A smaller reference resolution makes everything on the canvas
/// larger on the same screen. The canvas keeps its own transform at the origin with that scale, so a UI
/// object's world position is its screen pixel (origin bottom-left) and its local position under the
/// canvas is in reference pixels. All canvases of a run draw at the scale of the first active one.
class Canvas : public Component {
  public:
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;
    ~Canvas() override;

    /// The layout's reference screen size in reference pixels; both sides positive.
    Vector2 referenceResolution{kReferenceWidth, kReferenceHeight};

    /// Screen pixels per reference pixel of this canvas at the current screen size.
    float Scale() const;
    /// Screen pixels per reference pixel at the current screen size: the first active canvas' scale, or
    /// that of a 1280x720 reference when no canvas is active.
    static float ScaleFactor();
    /// The canvas size in reference pixels at the current screen size (the reference size on one axis, at
    /// least that on the other).
    static Vector2 ReferenceSize();
    /// The canvas an object belongs to (itself or its nearest ancestor with a Canvas), or nullptr.
    static Canvas* Of(const GameObject& go);
    /// The active canvases of a scene, in draw order (creation order).
    static std::vector<Canvas*> AllIn(const Scene& scene);
    /// Puts the canvas' transform at the origin with the current scale (done before layout and drawing).
    void SyncTransform();
    /// Re-syncs every active canvas (the screen calls this when its size changes).
    static void SyncAll();

    static void DeclareFields(FieldTable<Canvas>& t);
    void OnBecameActive() override;
    void OnBecameInactive() override;
    void OnRemoved() override { OnBecameInactive(); }
};

}  // namespace engine
