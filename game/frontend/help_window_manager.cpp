/*
 * Shows at most one of five page objects at a time by hiding them all and then activating the
 * wanted one. No current page number is kept: the active flags of the page objects are the only
 * state. Closing the window also sets the game's time scale.
 */
#include "game/frontend/help_window_manager.hpp"

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"

namespace game {

namespace {
// A page reference that holds no object is skipped, so a window with fewer pages set still works.
void SetShown(engine::Ref<engine::GameObject>& page, bool shown) {
    if (engine::GameObject* go = page.get())
        go->SetActive(shown);
}
}  // namespace

void HelpWindowManager::DeclareFields(engine::FieldTable<HelpWindowManager>& t) {
    t.Field("page1", &HelpWindowManager::page1)
        .Field("page2", &HelpWindowManager::page2)
        .Field("page3", &HelpWindowManager::page3)
        .Field("page4", &HelpWindowManager::page4)
        .Field("page5", &HelpWindowManager::page5)
        .Operation("ShowPage1", &HelpWindowManager::ShowPage1)
        .Operation("ShowPage2", &HelpWindowManager::ShowPage2)
        .Operation("ShowPage3", &HelpWindowManager::ShowPage3)
        .Operation("ShowPage4", &HelpWindowManager::ShowPage4)
        .Operation("ShowPage5", &HelpWindowManager::ShowPage5)
        .Operation("CloseHelpPage", &HelpWindowManager::CloseHelpPage)
        .Operation("CloseAllPages", &HelpWindowManager::CloseAllPages);
}

void HelpWindowManager::Start() {
    SetShown(page1, true);
    SetShown(page2, false);
    SetShown(page3, false);
    SetShown(page4, false);
    SetShown(page5, false);
}

void HelpWindowManager::ShowPage1() {
    ShowOnly(page1);
}
void HelpWindowManager::ShowPage2() {
    ShowOnly(page2);
}
void HelpWindowManager::ShowPage3() {
    ShowOnly(page3);
}
void HelpWindowManager::ShowPage4() {
    ShowOnly(page4);
}
void HelpWindowManager::ShowPage5() {
    ShowOnly(page5);
}

// The scale becomes 1 whatever it was before; an earlier value is not restored. CloseAllPages
// alone leaves the window active and the time scale as it is.
void HelpWindowManager::CloseHelpPage() {
    CloseAllPages();
    gameObject()->SetActive(false);
    engine::Time::SetTimeScale(1.0f);
}

void HelpWindowManager::CloseAllPages() {
    SetShown(page1, false);
    SetShown(page2, false);
    SetShown(page3, false);
    SetShown(page4, false);
    SetShown(page5, false);
}

// `page` is one of the members just hidden, so it has to be shown after CloseAllPages; the other
// way round would leave nothing visible.
void HelpWindowManager::ShowOnly(engine::Ref<engine::GameObject>& page) {
    CloseAllPages();
    SetShown(page, true);
}

}  // namespace game
