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
    Manager& m = Manager::Instance();
    const int32_t gold = m.PlayerGold();
    Write(goldPriceHead, Manager::GoldPrice);
    Write(goldPrice, Manager::GoldPrice);
    Write(goldCount, gold);
    Write(earnings, static_cast<int64_t>(Manager::GoldPrice) * gold);
    bankWindow->SetActive(true);
    if (gold > 0) {
        audioSource_->clip = coinsSound;
        if (PrefsManager::GetSoundState() == 1)
            audioSource_->Play();
    }
    Fire(backButton, "ShowBackButton");
    // A sale still counting from an earlier visit owns the carried gold and reads it anew at every step,
    // so this visit joins it: a second sale would pay the same gold again.
    if (!saleRunning_)
        StartCoroutine(GiveCointsToPlayer());
    HoldMiner();
}

engine::Coroutine Bank::GiveCointsToPlayer() {
    Manager& m = Manager::Instance();
    // Cleared however the routine ends, also when the scene goes with the routine still waiting.
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    } running{saleRunning_};
    const engine::Color orgBankColor = bankDisplay ? bankDisplay->color : engine::Color::White();

    // Each round pays for the gold carried and then takes exactly the units it paid for, so coins
    // credited always come to GoldPrice for every unit sold. The routine counts what it credits itself
    // instead of aiming the bank at a balance fixed at the start: a shop payment counted down meanwhile
    // would otherwise be paid back here and the purchase would cost nothing. The gold is read at every
    // check, so gold dug during the coins is paid in the same round, and gold dug during the gold steps
    // in the next one.
    while (m.PlayerGold() > 0) {
        int64_t coinsCredited = 0;
        while (coinsCredited < static_cast<int64_t>(Manager::GoldPrice) * m.PlayerGold()) {
            if (engine::Text* t = bankDisplay.get())
                t->SetColor(kGreen);
            m.AddBank(1);
            ++coinsCredited;
            co_await engine::WaitForSeconds{kCountStep};
        }
        for (int64_t sold = coinsCredited / Manager::GoldPrice; sold > 0 && m.PlayerGold() > 0; --sold) {
            m.RemoveGold(1);
            co_await engine::WaitForSeconds{kCountStep};
        }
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
