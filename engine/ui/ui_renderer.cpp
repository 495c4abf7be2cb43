/*
 * Draws the flattened UI tree in one pass.
 */
#include "engine/ui/ui_renderer.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_draw_context.hpp"
#include "engine/ui/ui_tree.hpp"

namespace engine {

void UiRenderer::Draw(const Scene& scene, UiDrawContext& ctx) {
    // An object's graphics draw in component order; disabling one does not hide the object's
    // children, which are items of their own.
    for (const UiTree::Item& item : UiTree::Collect(scene))
        for (const auto& c : item.object->components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled)
                g->Draw(ctx, item.placement);
}

}  // namespace engine
