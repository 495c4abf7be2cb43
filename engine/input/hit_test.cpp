/*
 * Finds what lies under a screen pixel and, the other way round, where an object sits on the
 * screen. The UI is searched from the top down, and the first item that stops the pixel decides.
 * The world is searched through the main camera, with colliders ranked by their sprites. The two
 * searches do not know of each other: a caller asks HitTestUi first and goes on to the world only
 * when nothing blocked. PressObjectNamed turns a centre from ScreenCentreOf into a queued tap.
 */
#include "engine/input/hit_test.hpp"

#include <climits>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/pointer_target.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_tree.hpp"

namespace engine {
namespace {

// The nearest pointer target on the object or above it, below the canvas.
PointerTarget* ControlFor(const GameObject& go) {
    // Climbing lets a label or icon inside a button count as the button. The canvas object is
    // itself checked for a target before the climb ends there.
    for (const GameObject* g = &go; g; g = g->transform().parent()) {
        if (PointerTarget* c = g->GetComponent<PointerTarget>())
            return c;
        if (g->GetComponent<Canvas>())
            break;
    }
    return nullptr;
}

bool HasRaycastGraphic(const GameObject& go) {
    for (Graphic* g : go.GetComponents<Graphic>())
        if (g->enabled && g->raycastTarget)
            return true;
    return false;
}

bool OnScreen(Vector2 p) {
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(Screen::width()) &&
           p.y <= static_cast<float>(Screen::height());
}

}  // namespace

UiHit HitTestUi(const Scene& scene, Vector2 pixel) {
    std::vector<UiTree::Item> items = UiTree::Collect(scene);
    // Walked backwards because later items are drawn over earlier ones, so the topmost gets the
    // first say.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        GameObject* go = it->object;
        // A control can be hit through its own rectangle even when it has no graphic that takes
        // raycasts.
        bool isControl = go->GetComponent<PointerTarget>() != nullptr;
        bool raycast = HasRaycastGraphic(*go);
        if (!isControl && !raycast)
            continue;
        if (!UiLayout::ToScreen(it->placement.rect).Contains(pixel))
            continue;
        // The rectangle tested was the item's own, so a child graphic that sticks out of its
        // control still leads to that control.
        if (PointerTarget* control = ControlFor(*go)) {
            if (!control->interactable)
                continue;  // a disabled control and its graphics let the tap through
            return UiHit{control, true};
        }
        // A plain graphic outside any control takes the tap without acting on it, like a panel
        // over the world.
        return UiHit{nullptr, true};
    }
    return {};
}

Collider2D* HitTestWorld(const Scene& scene, Vector2 pixel) {
    Camera* cam = Camera::main();
    if (!cam)
        return nullptr;
    Vector3 w = cam->ScreenToWorldPoint({pixel.x, pixel.y, 0.0f});
    Vector2 p{w.x, w.y};
    Collider2D* best = nullptr;
    int bestOrder = INT_MIN;
    uint64_t bestSerial = 0;
    // The query with radius zero only gathers candidates; ContainsPoint makes the final decision
    // for each.
    for (Collider2D* c :
         PhysicsWorld::Of(scene).OverlapCircleAll(b2Vec2(p.x, p.y), 0.0f, Physics2D::AllLayers())) {
        if (!c->ContainsPoint(p))
            continue;
        const SpriteRenderer* r = c->gameObject() ? c->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
        // A collider without a sprite ranks lowest. It can still win when it is the only one,
        // because the first candidate is taken whatever its order.
        int order = r ? r->sortingOrder() : INT_MIN;
        uint64_t serial = r ? r->serial() : 0;
        // Topmost as drawn: higher sorting order, then the later-created renderer; else the earlier collider.
        if (!best || order > bestOrder || (order == bestOrder && serial > bestSerial)) {
            best = c;
            bestOrder = order;
            bestSerial = serial;
        }
    }
    return best;
}

std::optional<Vector2> ScreenCentreOf(const GameObject& go) {
    if (!go.activeInHierarchy() || go.isDestroyed())
        return std::nullopt;
    // Objects under a canvas are placed by the UI layout in screen space, so they need no camera;
    // the rest do.
    if (Canvas::Of(go)) {
        std::optional<UiPlacement> p = UiLayout::Of(go);
        if (!p)
            return std::nullopt;
        Vector2 c = UiLayout::ToScreen(p->rect).center();
        if (!OnScreen(c))
            return std::nullopt;
        return c;
    }
    Camera* cam = Camera::main();
    if (!cam)
        return std::nullopt;
    Vector2 world;
    // The collider comes before the sprite because world taps are tested against colliders, so its
    // centre is the better place to aim.
    if (const Collider2D* col = go.GetComponent<Collider2D>()) {
        world = col->bounds().center;
    } else if (const SpriteRenderer* r = go.GetComponent<SpriteRenderer>();
               r && r->enabled() && !r->sprite().empty()) {
        world = r->bounds().center;
    } else {
        return std::nullopt;
    }
    Vector3 s = cam->WorldToScreenPoint({world.x, world.y, 0.0f});
    Vector2 c{s.x, s.y};
    if (!OnScreen(c))
        return std::nullopt;
    return c;
}

bool PressObjectNamed(const Scene& scene, std::string_view name) {
    // An object of that name that is hidden or off the screen does not end the search; a later one
    // with the same name can still be pressed.
    for (GameObject* go : scene.AllObjects())
        if (go->name == name)
            if (std::optional<Vector2> centre = ScreenCentreOf(*go)) {
                Input::InjectTap(*centre);
                return true;
            }
    return false;
}

}  // namespace engine
