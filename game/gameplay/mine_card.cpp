/*
 * Shows a mine's opening card and holds the countdown until the card goes. Show fills the labels
 * from the level controller and starts HideLater; the end of that wait or a tap leads to Hide,
 * which starts the clock. Hide does nothing while the card is off, so the tap and the timer may
 * both call it.
 */
#include "game/gameplay/mine_card.hpp"

#include <string>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"
#include "game/gameplay/gameplay_manager.hpp"
#include "game/gameplay/time_left_display.hpp"
#include "game/i18n/texts.hpp"
#include "game/state/manager.hpp"

namespace game {

namespace {
void Write(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get())
        t->SetText(text);
}
}  // namespace

// Without a level controller the card is left as it was.
void MineCard::Show() {
    GameplayManager* gm = gameplayManager_.get();
    if (!gm)
        return;
    // Written as the card opens: the grid has set the ticket by then.
    const TextTable& texts = Texts::ForDevice(gm->lang());
    Write(title, texts.Format("ending.mine", std::to_string(gm->nrPoziomu)));
    Write(nameLabel, mineName);
    Write(ticketLabel, texts.Format("card.ticket", std::to_string(Manager::Instance().TicketPrice())));
    Write(timeLabel, texts.Format("card.time", TimeLeftDisplay::Format(gm->czasPlanszaSek)));
    gameObject()->SetActive(true);
    // Ends the wait of an earlier Show, which would otherwise take the reopened card away too
    // soon.
    StopAllCoroutines();
    StartCoroutine(HideLater());
}

engine::Coroutine MineCard::HideLater() {
    co_await engine::WaitForSeconds{seconds};
    Hide();
}

void MineCard::Hide() {
    if (!shown())
        return;
    gameObject()->SetActive(false);
    if (GameplayManager* gm = gameplayManager_.get())
        gm->StartClock();
}

// Parents count too: a card under a switched-off parent is not shown, and Hide then leaves the
// clock alone.
bool MineCard::shown() const {
    return gameObject()->activeInHierarchy();
}

void MineCard::DeclareFields(engine::FieldTable<MineCard>& t) {
    t.Field("gameplayManager", &MineCard::gameplayManager_, true)
        .Field("mineName", &MineCard::mineName)
        .RangedField("seconds", &MineCard::seconds, 0.5f, 30.0f)
        .Field("title", &MineCard::title, true)
        .Field("nameLabel", &MineCard::nameLabel, true)
        .Field("ticketLabel", &MineCard::ticketLabel, true)
        .Field("timeLabel", &MineCard::timeLabel, true)
        .Operation("Hide", &MineCard::Hide);
}

}  // namespace game
