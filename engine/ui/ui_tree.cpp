/*
 * Flattens each canvas's tree depth-first, deriving each placement from the parent's, so no object
 * needs its own climb to the canvas.
 */
#include "engine/ui/ui_tree.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {
namespace {
// Skipping an inactive or destroyed child drops its whole subtree; go itself is added unchecked.
void Walk(GameObject* go, const UiPlacement& placement, std::vector<UiTree::Item>& out) {
    out.push_back({go, placement});
    for (GameObject* child : go->transform().children())
        if (child->activeInHierarchy() && !child->isDestroyed())
            Walk(child, UiLayout::Child(*child, placement), out);
}
}  // namespace

std::vector<UiTree::Item> UiTree::Collect(const Scene& scene) {
    std::vector<Item> out;
    for (Canvas* c : Canvas::AllIn(scene)) {
        c->SyncTransform();
        Walk(c->gameObject(), UiLayout::CanvasPlacement(), out);
    }
    return out;
}

}  // namespace engine
