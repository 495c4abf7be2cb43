#include "game/town/bank.hpp"

#include <string>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "game/gameplay/gameplay_manager.hpp"
#include "game/state/manager.hpp"
#include "game/state/prefs_manager.hpp"

namespace game {

namespace {
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr float kCountStep = 0.01f;

void Write(const engine::Ref<engine::Text>& label, int64_t value) {
    if (engine::Text* t = label.get())
        t->SetText(std::to_string(value));
}
}  // namespace

void Bank::Start() {
    Show(bankWindow, false);
}

void Bank::OpenWindow() {
    const int32_t gold = Manager::Instance().PlayerGold();
    Write(goldPriceHead, Manager::GoldPrice);
    Write(goldPrice, Manager::GoldPrice);
    Write(goldCount, gold);
    Write(earnings, static_cast<int64_t>(Manager::GoldPrice) * gold);
    bankWindow->SetActive(true);
    StartCoroutine(GiveCointsToPlayer());
    HoldMiner();
}

engine::Coroutine Bank::GiveCointsToPlayer() {
    Manager& m = Manager::Instance();
    if (m.PlayerGold() > 0) {
        audioSource_->clip = coinsSound;
        if (PrefsManager::GetSoundState() == 1)
            audioSource_->Play();
    }
    Fire(backButton, "ShowBackButton");
    const engine::Color orgBankColor = bankDisplay ? bankDisplay->color : engine::Color::White();

    // Coin phase. The routine counts what it has credited itself instead of aiming the bank at a balance
    // fixed at the start: a shop payment counted down meanwhile would otherwise be paid back here and the
    // purchase would cost nothing. The gold is read at every check, so gold dug meanwhile is paid too.
    int64_t coinsCredited = 0;
    while (coinsCredited < static_cast<int64_t>(Manager::GoldPrice) * m.PlayerGold()) {
        if (engine::Text* t = bankDisplay.get())
            t->SetColor(kGreen);
        m.AddBank(1);
        ++coinsCredited;
        co_await engine::WaitForSeconds{kCountStep};
    }
    // Gold phase.
    while (m.PlayerGold() > 0) {
        m.RemoveGold(1);
        co_await engine::WaitForSeconds{kCountStep};
    }
    if (engine::Text* t = bankDisplay.get())
        t->SetColor(orgBankColor);
}

void Bank::CloseBank() {
    StartCoroutine(CloseAfterDelay(backButton));
}

void Bank::WindowClosed() {
    Show(bankWindow, false);
    ReleaseMiner();
}

void Bank::DeclareFields(engine::FieldTable<Bank>& t) {
    t.Field("gameplayManager", &Bank::gameplayManager_, true)
        .Field("audioSource", &Bank::audioSource_, true)
        .Field("coinsSound", &Bank::coinsSound)
        .Field("backButton", &Bank::backButton, true)
        .Field("bankWindow", &Bank::bankWindow, true)
        .Field("goldPriceHead", &Bank::goldPriceHead, true)
        .Field("goldCount", &Bank::goldCount, true)
        .Field("goldPrice", &Bank::goldPrice, true)
        .Field("earnings", &Bank::earnings, true)
        .Field("bankDisplay", &Bank::bankDisplay, true)
        .Operation("CloseBank", &Bank::CloseBank);
}

}  // namespace game
