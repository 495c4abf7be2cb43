/*
 * Computes placements from the canvas down: Of climbs recursively to a canvas with no canvas above
 * it, then applies Child at each level on the way back.
 */
#include "engine/ui/ui_layout.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

UiPlacement UiLayout::CanvasPlacement() {
    Vector2 size = Canvas::ReferenceSize();
    return UiPlacement{Rect{0.0f, 0.0f, size.x, size.y}, Vector2{0.0f, 0.0f}, Vector2{1.0f, 1.0f}};
}

UiPlacement UiLayout::Child(const GameObject& child, const UiPlacement& parent) {
    const Transform& t = child.transform();
    Vector3 lp = t.localPosition();
    Vector3 ls = t.localScale();
    Vector2 k = parent.scale;
    UiPlacement out;
    // The child's own scale affects its size and its children, while its own offset uses only the
    // parent's scale.
    out.scale = {k.x * ls.x, k.y * ls.y};
    if (const RectTransform* rt = child.GetComponent<RectTransform>()) {
        const Rect& pr = parent.rect;
        float ax0 = pr.x + pr.width * rt->anchorMin.x;
        float ax1 = pr.x + pr.width * rt->anchorMax.x;
        float ay0 = pr.y + pr.height * rt->anchorMin.y;
        float ay1 = pr.y + pr.height * rt->anchorMax.y;
        // With a parent from x 0 of width 800, anchors and pivot at 0.5, anchoredPosition 10 and
        // scale 1, the pivot lands at 400 + 10 = 410.
        Vector2 pivotAt{ax0 + (ax1 - ax0) * rt->pivot.x + (rt->anchoredPosition.x + lp.x) * k.x,
                        ay0 + (ay1 - ay0) * rt->pivot.y + (rt->anchoredPosition.y + lp.y) * k.y};
        // The anchor span comes from the parent's already scaled rectangle, so only sizeDelta is
        // multiplied by k. In the example above, sizeDelta 100 and local scale 2 give w = 200 and
        // a left edge of 410 - 100 = 310.
        float w = ((ax1 - ax0) + rt->sizeDelta.x * k.x) * ls.x;
        float h = ((ay1 - ay0) + rt->sizeDelta.y * k.y) * ls.y;
        out.rect = Rect{pivotAt.x - w * rt->pivot.x, pivotAt.y - h * rt->pivot.y, w, h};
        out.pivot = pivotAt;
    } else {
        Vector2 p{parent.pivot.x + lp.x * k.x, parent.pivot.y + lp.y * k.y};
        out.rect = Rect{p.x, p.y, 0.0f, 0.0f};
        out.pivot = p;
    }
    return out;
}

std::optional<UiPlacement> UiLayout::Of(const GameObject& go) {
    if (Canvas* c = go.GetComponent<Canvas>()) {
        GameObject* p = go.transform().parent();
        // A canvas nested under another is laid out like an ordinary child.
        if (!p || !Canvas::Of(*p)) {
            c->SyncTransform();
            return CanvasPlacement();
        }
    }
    GameObject* parent = go.transform().parent();
    if (!parent)
        return std::nullopt;
    std::optional<UiPlacement> pp = Of(*parent);
    if (!pp)
        return std::nullopt;
    return Child(go, *pp);
}

Rect UiLayout::ToScreen(const Rect& r) {
    float s = Canvas::ScaleFactor();
    return Rect{r.x * s, r.y * s, r.width * s, r.height * s};
}

}  // namespace engine
