/*
 * Multiplies a graphic's own colour, channel by channel, with the tint of a Button on the same
 * object, if any.
 */
#include "engine/ui/graphic.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"

namespace engine {

Color Graphic::EffectiveColor() const {
    Color c = color;
    if (GameObject* go = gameObject())
        if (const Button* b = go->GetComponent<Button>()) {
            Color t = b->Tint();
            c = Color{c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
        }
    return c;
}

}  // namespace engine
