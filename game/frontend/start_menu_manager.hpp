#pragma once
#include <cstdint>

#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/object.hpp"

namespace engine {
class GameObject;
}

namespace game {

/// The start scene's controller: owns the level select, options and more-games windows and carries
/// every operation the menu's buttons call.
class StartMenuManager : public engine::Behaviour {
  public:
    /// The level select window, with one StartMineButton per mine.
    engine::Ref<engine::GameObject> chooseLevelWindow;
    /// The more-games window.
    engine::Ref<engine::GameObject> otherGamesWindow;
    /// The options window (music, sound effects, tutorial switch).
    engine::Ref<engine::GameObject> optionsWindow;
    /// The first page inside the more-games window.
    engine::Ref<engine::GameObject> moreGamesPage1;

    /// Writes the first-run sound defaults, hides the three windows, then starts the menu music.
    void Start() override;

    void ShowChooseLevelWindow();
    void HideChooseLevelWindow();
    void ShowOptionsWindow();
    void CloseOptionsWindow();
    /// Shows the more-games window, then its first page.
    void ShowOtherGamesWindow();
    /// Hides the more-games window only; its page keeps its own shown state.
    void HideOtherGamesWindow();
    void ShowMoreGamesPage1();
    /// Loads the scene "01_mine" + mineNo. A mine without a scene is refused by the loader, which logs
    /// it, and the menu stays.
    void StartMine(int32_t mineNo);
    /// Asks the platform to end the application.
    void QuitGame();
    /// Flips the stored tutorial flag: 1 becomes 0, anything else 1.
    void ChangeHelpDone();
    /// Each opens one other game's store page; a page that cannot be opened is not reported.
    void ShowGame1();
    void ShowGame2();
    void ShowGame3();

    /// The store page links of the three more-games entries, in order.
    static const char* GameLink(int entry);

    static void DeclareFields(engine::FieldTable<StartMenuManager>& t);
};

}  // namespace game
