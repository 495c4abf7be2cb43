// Every component type of the engine, by the name scene files give it.
#include "engine/engine_components.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/input/back_key_binding.hpp"
#include "engine/input/tap_binding.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/demo_controller.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

namespace engine {

// Ties each component type to the string that scene files use for it. The strings are written out
// by hand and not derived from the types, so a class can be renamed in C++ while its string stays
// and existing scenes keep matching; changing a string breaks that match for scenes that hold the
// old one. A new component type needs its header included above and its own line here. Nothing in
// this list runs by itself at start-up: the function has to be called before scenes look names up.
void RegisterEngineComponents() {
    RegisterComponent<Animator>("Animator");
    RegisterComponent<AudioSource>("AudioSource");
    RegisterComponent<TapBinding>("TapBinding");
    RegisterComponent<BackKeyBinding>("BackKeyBinding");
    RegisterComponent<BoxCollider2D>("BoxCollider2D");
    RegisterComponent<CircleCollider2D>("CircleCollider2D");
    RegisterComponent<Rigidbody2D>("Rigidbody2D");
    RegisterComponent<Camera>("Camera");
    RegisterComponent<SpriteRenderer>("SpriteRenderer");
    RegisterComponent<Button>("Button");
    RegisterComponent<Canvas>("Canvas");
    RegisterComponent<DemoController>("DemoController");
    RegisterComponent<Image>("Image");
    RegisterComponent<RectTransform>("RectTransform");
    RegisterComponent<Slider>("Slider");
    RegisterComponent<Text>("Text");
    RegisterComponent<Toggle>("Toggle");
}

}  // namespace engine
