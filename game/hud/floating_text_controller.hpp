#pragma once
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/prefab_ref.hpp"
#include "engine/core/vector.hpp"

namespace engine {
class GameObject;
}

namespace game {

/// The single entry point for pop-up texts: bound once per mine scene, then any part of the scene raises
/// a short animated text over a scene object with one call. A static facade over the running engine's
/// binding; never instantiated.
class FloatingTextController {
  public:
    FloatingTextController() = delete;

    /// Binds `canvasRoot` as the UI root the pop-ups go under, and the pop-up template at
    /// "Prefabs/PopupTextParent". Replaces whatever an earlier scene bound.
    static void Initialize(engine::GameObject* canvasRoot);

    /// Raises one pop-up showing `text` in `color` at `fontSize`, at the screen point onto which the
    /// world position of `location` projects through the main camera, `emphasis` times larger than the
    /// template draws it (a rare find). It then lives on by itself.
    static void CreateFloatingText(const std::string& text, engine::GameObject* location, engine::Color color,
                                   int fontSize, float emphasis = 1.0f);

    /// The UI root bound by the last Initialize (empty once its scene is gone).
    static engine::GameObject* canvasObject();
    /// The pop-up template bound by the last Initialize.
    static const engine::PrefabRef& floatingTextTemplate();

  private:
    struct Binding;
    /// The binding of the running engine (each run binds its own).
    static Binding& State();
};

}  // namespace game
