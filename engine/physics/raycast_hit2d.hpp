#pragma once
#include "engine/core/vector.hpp"

namespace engine {

class Collider2D;

/// The result of a ray query: the nearest collider hit, where and how far along the ray.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0.0f;
    float fraction = 0.0f;
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
