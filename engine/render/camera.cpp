/*
 * Keeps a list of the cameras on active objects and converts points between screen pixels and
 * world units. The activation hooks add and remove cameras, and main() walks that list each time
 * it is asked, so no current camera is stored. Both conversions share UnitsPerPixel() and the
 * drawn position, which makes them inverses of each other at the same screen size.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/run_context.hpp"
#include "engine/render/screen.hpp"

namespace engine {
namespace {
// Cameras on active objects, in the order they became active.
std::vector<Camera*>& ActiveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

void Camera::DeclareFields(FieldTable<Camera>& t) {
    // Half the view's height in world units: 0 would make the world infinitely large, a negative one
    // turns it inside out.
    t.RangedField("orthographicSize", &Camera::orthographicSize, 0.01f, 10000.0f);
    t.Field("backgroundColor", &Camera::backgroundColor);
}

void Camera::OnBecameActive() {
    auto& list = ActiveCameras();
    // The search keeps a camera from being listed twice if it is told more than once that it
    // became active.
    if (std::find(list.begin(), list.end(), this) == list.end())
        list.push_back(this);
}

void Camera::OnBecameInactive() {
    auto& list = ActiveCameras();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Camera::OnRemoved() {
    OnBecameInactive();
}

Camera* Camera::main() {
    Scene* scene = RunContext::Current().activeScene();
    if (!scene)
        return nullptr;
    // A fallback only: the loop goes on after finding it, since a tagged camera later in the list
    // still wins.
    Camera* first = nullptr;
    for (Camera* c : ActiveCameras()) {
        GameObject* go = c->gameObject();
        if (!go || &go->scene() != scene || !go->activeInHierarchy() || go->isDestroyed())
            continue;
        if (go->CompareTag("MainCamera"))
            return c;
        if (!first)
            first = c;
    }
    return first;
}

float Camera::UnitsPerPixel() const {
    // With orthographicSize 5 on a screen 1000 pixels high this is 10 / 1000 = 0.01 units; width
    // uses the same scale.
    return 2.0f * orthographicSize / static_cast<float>(Screen::height());
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPixel) const {
    Vector3 centre = transform().drawnPosition();  // the view as drawn
    float k = UnitsPerPixel();
    float halfW = static_cast<float>(Screen::width()) * 0.5f;
    float halfH = static_cast<float>(Screen::height()) * 0.5f;
    // At 0.01 units per pixel, pixel y 750 of 1000 lies (750 - 500) * 0.01 = 2.5 units above the
    // centre.
    return {centre.x + (screenPixel.x - halfW) * k, centre.y + (screenPixel.y - halfH) * k,
            centre.z + screenPixel.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 centre = transform().drawnPosition();  // the view as drawn
    float k = UnitsPerPixel();
    float halfW = static_cast<float>(Screen::width()) * 0.5f;
    float halfH = static_cast<float>(Screen::height()) * 0.5f;
    return {halfW + (world.x - centre.x) / k, halfH + (world.y - centre.y) / k, world.z - centre.z};
}

}  // namespace engine
