#pragma once
#include <limits>
#include <vector>

#include "engine/core/layer_mask.hpp"
#include "engine/core/vector.hpp"
#include "engine/physics/raycast_hit2d.hpp"

namespace engine {

/// Physics queries against the active scene's world, as it stands at the moment of the call.
struct Physics2D {
    /// Every layer but "Ignore Raycast".
    static LayerMask DefaultRaycastLayers();
    static LayerMask AllLayers() { return LayerMask{0xFFFFFFFFu}; }

    /// The nearest collider on `layerMask` along the ray; a collider containing the origin is hit at
    /// distance 0. Trigger colliders count.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                LayerMask layerMask = DefaultRaycastLayers());
    /// Every collider on `layerMask` that overlaps the circle, in creation order.
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                     LayerMask layerMask = DefaultRaycastLayers());
    /// Every collider on `layerMask` whose bounds (its world-space box) reach into the rectangle from
    /// `lower` to `upper`, in creation order: the few candidates of many small overlap tests in one area.
    static std::vector<Collider2D*> CollidersInArea(Vector2 lower, Vector2 upper,
                                                    LayerMask layerMask = DefaultRaycastLayers());
    /// The first collider (creation order) on `layerMask` that contains the point, or nullptr.
    static Collider2D* OverlapPoint(Vector2 point, LayerMask layerMask = DefaultRaycastLayers());

    /// Starts noting, in the active scene's world, the world boxes where colliders on `layerMask` appear,
    /// go or move; returns the watch for TakeChanges.
    static int WatchChanges(LayerMask layerMask);
    /// The boxes watch `watch` noted since it started or was last asked (then forgotten). `overflowed` is
    /// set when more changed than a watch keeps: everything must be looked at again.
    static std::vector<Bounds> TakeChanges(int watch, bool& overflowed);
};

}  // namespace engine
