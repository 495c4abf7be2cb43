#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/object.hpp"

namespace engine {
class GameObject;
}

namespace game {

/// The start scene's share button: offers a recommendation of the game, in the device's language, to
/// the player's other apps. On Android that is the system share sheet; on the desktop, which has
/// none, the text goes to the clipboard and a pop-up says so.
class ShareButton : public engine::Behaviour {
  public:
    /// The UI root the desktop's pop-up rises under. Set in the scene.
    engine::Ref<engine::GameObject> canvas;
    /// The scene object (in the world, seen by the main camera) the pop-up rises from. Set in the scene.
    engine::Ref<engine::GameObject> popupAnchor;

    /// Binds the pop-up texts to `canvas`.
    void Start() override;

    /// Chooses the text by the language the device reports now and shares it. A failure at any step
    /// ends the share quietly.
    void Share();

    static void DeclareFields(engine::FieldTable<ShareButton>& t);
};

}  // namespace game
