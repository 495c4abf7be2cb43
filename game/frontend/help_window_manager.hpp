#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/object.hpp"

namespace engine {
class GameObject;
}

namespace game {

/// The tutorial window of a mine scene: switches between its five pages and closes the window, letting
/// the game's time run again.
class HelpWindowManager : public engine::Behaviour {
  public:
    /// The five pages, in reading order. Set in the scene.
    engine::Ref<engine::GameObject> page1;
    engine::Ref<engine::GameObject> page2;
    engine::Ref<engine::GameObject> page3;
    engine::Ref<engine::GameObject> page4;
    engine::Ref<engine::GameObject> page5;

    /// Opens on the first page: shows page 1 and hides pages 2 to 5.
    void Start() override;

    /// Hides all pages, then shows the named one.
    void ShowPage1();
    void ShowPage2();
    void ShowPage3();
    void ShowPage4();
    void ShowPage5();
    /// Hides all pages and the window itself, then sets the time scale back to 1.
    void CloseHelpPage();
    /// Hides pages 1 to 5.
    void CloseAllPages();

    static void DeclareFields(engine::FieldTable<HelpWindowManager>& t);

  private:
    void ShowOnly(engine::Ref<engine::GameObject>& page);
};

}  // namespace game
