/*
 * Runs the start scene's menu: the methods offered by name in DeclareFields show and hide windows,
 * load a mine's scene, flip the stored tutorial flag, open store pages or quit. Showing one window
 * hides none of the others. The class holds no record of what is open; that lives in the windows'
 * own active state, while lasting settings go through PrefsManager.
 */
#include "game/frontend/start_menu_manager.hpp"

#include <string>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/app_quit.hpp"
#include "engine/platform/open_url.hpp"
#include "engine/runtime/engine.hpp"
#include "game/frontend/music_manager.hpp"
#include "game/state/prefs_manager.hpp"

namespace game {

namespace {
// A reference that yields no object is skipped, so the rest of the menu works without that window.
void SetShown(engine::Ref<engine::GameObject>& window, bool shown) {
    if (engine::GameObject* go = window.get())
        go->SetActive(shown);
}

// The order counts: ShowGame1 opens the first link, ShowGame2 the second and ShowGame3 the third.
constexpr const char* kGameLinks[3] = {
    "https://play.google.com/store/apps/details?id=pl.tarrowby.prairiepost",
    "https://play.google.com/store/apps/details?id=pl.tarrowby.sheriffpuzzle",
    "https://play.google.com/store/apps/details?id=pl.tarrowby.railroadrush",
};
}  // namespace

void StartMenuManager::DeclareFields(engine::FieldTable<StartMenuManager>& t) {
    // The quoted names are separate from the C++ ones: a method can be renamed while its operation
    // name stays as the scenes know it.
    t.Field("chooseLevelWindow", &StartMenuManager::chooseLevelWindow, true)
        .Field("otherGamesWindow", &StartMenuManager::otherGamesWindow, true)
        .Field("optionsWindow", &StartMenuManager::optionsWindow, true)
        .Field("moreGamesPage1", &StartMenuManager::moreGamesPage1, true)
        .Operation("ShowChooseLevelWindow", &StartMenuManager::ShowChooseLevelWindow)
        .Operation("HideChooseLevelWindow", &StartMenuManager::HideChooseLevelWindow)
        .Operation("ShowOptionsWindow", &StartMenuManager::ShowOptionsWindow)
        .Operation("CloseOptionsWindow", &StartMenuManager::CloseOptionsWindow)
        .Operation("ShowOtherGamesWindow", &StartMenuManager::ShowOtherGamesWindow)
        .Operation("HideOtherGamesWindow", &StartMenuManager::HideOtherGamesWindow)
        .Operation("ShowMoreGamesPage1", &StartMenuManager::ShowMoreGamesPage1)
        .Operation("StartMine", &StartMenuManager::StartMine)
        .Operation("QuitGame", &StartMenuManager::QuitGame)
        .Operation("ChangeHelpDone", &StartMenuManager::ChangeHelpDone)
        .Operation("ShowGame1", &StartMenuManager::ShowGame1)
        .Operation("ShowGame2", &StartMenuManager::ShowGame2)
        .Operation("ShowGame3", &StartMenuManager::ShowGame3);
}

void StartMenuManager::Start() {
    // The defaults come first so that the very first music already plays at the default volume.
    PrefsManager::InitializeSound();
    // The page inside the more-games window is left alone here, because ShowOtherGamesWindow turns
    // it on at each opening.
    SetShown(chooseLevelWindow, false);
    SetShown(otherGamesWindow, false);
    SetShown(optionsWindow, false);
    if (MusicManager* music = MusicManager::Instance())
        music->PlayMusic(0);
}

void StartMenuManager::ShowChooseLevelWindow() {
    SetShown(chooseLevelWindow, true);
}
void StartMenuManager::HideChooseLevelWindow() {
    SetShown(chooseLevelWindow, false);
}
void StartMenuManager::ShowOptionsWindow() {
    SetShown(optionsWindow, true);
}
void StartMenuManager::CloseOptionsWindow() {
    SetShown(optionsWindow, false);
}
void StartMenuManager::ShowOtherGamesWindow() {
    SetShown(otherGamesWindow, true);
    SetShown(moreGamesPage1, true);
}
void StartMenuManager::HideOtherGamesWindow() {
    SetShown(otherGamesWindow, false);
}
void StartMenuManager::ShowMoreGamesPage1() {
    SetShown(moreGamesPage1, true);
}

void StartMenuManager::StartMine(int32_t mineNo) {
    // Mine 3 gives "01_mine3", without padding. StartMineButton builds the same name to test
    // whether the scene exists, so the two must change together.
    engine::SceneManager::LoadScene("01_mine" + std::to_string(mineNo));
}

void StartMenuManager::QuitGame() {
    engine::platform::QuitApplication();
}

void StartMenuManager::ChangeHelpDone() {
    PrefsManager::SetHelpDone(PrefsManager::GetHelpDone() == 1 ? 0 : 1);
}

const char* StartMenuManager::GameLink(int entry) {
    // Entries count from 1, so entry 3 reads index 2. Entries 0 and 4 give an empty string rather
    // than a read outside the table. The pointer is to a string literal and is not the caller's to
    // free.
    return entry >= 1 && entry <= 3 ? kGameLinks[entry - 1] : "";
}

void StartMenuManager::ShowGame1() {
    engine::platform::OpenUrl(GameLink(1));
}
void StartMenuManager::ShowGame2() {
    engine::platform::OpenUrl(GameLink(2));
}
void StartMenuManager::ShowGame3() {
    engine::platform::OpenUrl(GameLink(3));
}

}  // namespace game
