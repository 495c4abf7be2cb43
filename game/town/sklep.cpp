/*
 * Runs the shop window and its purchases. Opening needs a free miner, holds him and shows the main
 * page; ShowItemPage swaps in one item page, CloseAnyProductShop swaps back, and CloseShop hands
 * over to the base class's delayed close. A buy method passes the shared tap guard, pays through
 * PayCoins or PayDiamonds, and only on success applies the upgrade and calls Succeeded. The
 * diamond methods also record the upgrade through PrefsManager, which the coin methods do not.
 */
#include "game/town/sklep.hpp"

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "game/gameplay/gameplay_manager.hpp"
#include "game/gameplay/player.hpp"
#include "game/hud/backpack_capacity_display.hpp"
#include "game/hud/bank_display.hpp"
#include "game/hud/diamonds_display.hpp"
#include "game/hud/energy_display.hpp"
#include "game/hud/floating_text_controller.hpp"
#include "game/hud/ledders_display.hpp"
#include "game/i18n/texts.hpp"
#include "game/state/manager.hpp"
#include "game/state/prefs_manager.hpp"
#include "game/world/fow_destroyer.hpp"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Ref;

namespace {
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr int kMessageSize = 20;
}  // namespace

// ---- load and start ----

void Sklep::Awake() {
    // May stay null; OpenShop and CloseShop both check before switching it.
    collider_ = GetComponent<engine::BoxCollider2D>();
}

void Sklep::Start() {
    Show(shopWindow, false);
    const TextTable& texts = Texts::ForDevice();
    notEnoughCoins = texts.Get("shop.notEnoughCoins");
    notEnoughDiamonds = texts.Get("shop.notEnoughDiamonds");
    transactionSuccess = texts.Get("shop.itemBought");
    alreadyBest = texts.Get("shop.alreadyBest");
    // Set once, because PlayBuySound only calls Play and relies on the clip being in place.
    if (engine::AudioSource* a = audioSource_.get())
        a->clip = buySound;
}

// One time stamp serves the building, the item pages and the buy buttons. At the default rate a
// page opened at 10.0 s blocks a purchase at 10.1 s but not one at 10.3 s, and the dropped tap
// does not lengthen the wait. As lastClick starts at 0, taps in the first 0.2 s of game time are
// dropped as well.
bool Sklep::TapAccepted() {
    const float now = engine::Time::time();
    if (now < lastClick + clickRate)
        return false;
    lastClick = now;
    return true;
}

// ---- the window ----

void Sklep::OpenShop() {
    // Has to come before HoldMiner, which clears the very flag asked here. It also makes a second
    // call while the shop is open do nothing, so the opening is counted once.
    if (!MinerFree())
        return;
    HoldMiner();
    // Off while open: the building neither takes taps nor reports the miner standing in it.
    if (collider_)
        collider_->SetEnabled(false);
    Show(shopWindow, true);
    Show(shopPage1, true);
    // Closing hides the item pages only after its delay, and not at all if the shop is reopened
    // within it, so opening resets them itself.
    HideItemPages();
    Fire(exitShopButton, "ShowBackButton");
}

void Sklep::HideItemPages() {
    // The list holds pointers, so the references are not copied just to be walked through.
    for (const Ref<GameObject>* page : {&shopPageLadder, &shopPageBackpack, &shopPageBoots, &shopPageLamp,
                                        &shopPageMiningpick, &shopPageEnergy})
        Show(*page, false);
}

// Hides the main page only, so it expects to be called from there with no other item page up. The
// exit button gives way to the back button, which leads out through CloseAnyProductShop. A tap
// dropped by the guard changes nothing.
void Sklep::ShowItemPage(const Ref<GameObject>& page) {
    if (!TapAccepted())
        return;
    Show(page, true);
    Show(shopPage1, false);
    Fire(backToShopButton, "ShowBack");
    Fire(exitShopButton, "HideBackButton");
}

void Sklep::showLadderShop() {
    ShowItemPage(shopPageLadder);
}
void Sklep::showBackpackShop() {
    ShowItemPage(shopPageBackpack);
}
void Sklep::showBootsShop() {
    ShowItemPage(shopPageBoots);
}
void Sklep::showLampShop() {
    ShowItemPage(shopPageLamp);
}
void Sklep::showMiningpickShop() {
    ShowItemPage(shopPageMiningpick);
}
void Sklep::showEnergyShop() {
    ShowItemPage(shopPageEnergy);
}

// Undoes ShowItemPage without knowing which page is up, by hiding all six. It neither asks the tap
// guard nor sets lastClick, so going back works right after a page has opened.
void Sklep::CloseAnyProductShop() {
    HideItemPages();
    Show(shopPage1, true);
    Fire(backToShopButton, "HideBack");
    Fire(exitShopButton, "ShowBackButton");
}

void Sklep::CloseShop() {
    if (collider_)
        collider_->SetEnabled(true);
    StartCoroutine(CloseAfterDelay(exitShopButton));
    // Released here and not in WindowClosed as at the bank, so OpenShop can pass its MinerFree
    // check during the delay; the opening count then keeps the old close from hiding the new
    // window.
    ReleaseMiner();
}

void Sklep::WindowClosed() {
    HideItemPages();
    Show(shopPage1, false);
    Show(shopWindow, false);
}

// ---- paying ----

bool Sklep::PayCoins(ShopItem item) {
    Manager& m = Manager::Instance();
    // Read before the buy method raises the price step, so a purchase is charged at the price that
    // held when it was tapped.
    const int32_t price = ShopCoinPrice(item, m);
    // Coins still to be counted off by earlier purchases are spent already.
    const int64_t available = static_cast<int64_t>(m.Bank()) - bankDisplay_->PromisedCoins();
    // With 100 coins in the bank, 60 of them promised and a price of 50, only 40 are available and
    // the purchase is refused.
    if (available < price) {
        FloatingTextController::CreateFloatingText(notEnoughCoins, player_->gameObject(), kRed, kMessageSize);
        return false;
    }
    // Only starts the deduction. The buyer gets the item at once while the coins are still being
    // counted off, which is why the check above subtracts promised coins.
    bankDisplay_->ChangeBankValueAndDisplay(price);
    return true;
}

// Diamonds leave the stored count immediately, so nothing pending has to be subtracted as in
// PayCoins; the next purchase already sees the lower count.
bool Sklep::PayDiamonds(ShopItem item) {
    const int32_t price = ShopDiamondPrice(item);
    if (PrefsManager::GetDiamonds() < price) {
        FloatingTextController::CreateFloatingText(notEnoughDiamonds, player_->gameObject(), kRed,
                                                   kMessageSize);
        return false;
    }
    PrefsManager::RemoveDiamonds(price);
    return true;
}

void Sklep::Succeeded(ShopItem item, Paid paid) {
    FloatingTextController::CreateFloatingText(transactionSuccess, player_->gameObject(), kGreen,
                                               kMessageSize);
    // The counters the purchase changed flash; the upgrades' tiles show their new level themselves.
    auto flash = [](CounterDisplay* counter) {
        if (counter)
            counter->Flash();
    };
    // The two displays are different types, so one is cast to the shared base to give the
    // conditional expression a common type.
    flash(paid == Paid::Coins ? static_cast<CounterDisplay*>(bankDisplay_.get()) : diamondsDisplay_.get());
    if (item == ShopItem::Ladder)
        flash(leddersDisplay_.get());
    else if (item == ShopItem::Backpack)
        flash(backpackDisplay_.get());
    else if (item == ShopItem::Energy)
        flash(energyDisplay_.get());
}

// The buy methods call this after the payment branch, so a refused purchase sounds too, while a
// tap dropped by the guard has returned earlier and stays silent.
void Sklep::PlayBuySound() {
    if (PrefsManager::GetSoundState() == 1)
        if (engine::AudioSource* a = audioSource_.get())
            a->Play();
}

void Sklep::EnlargeFogRemover() {
    fowDestroyer_ = gameObject()->scene().FindObjectOfType<FowDestroyer>();
    if (FowDestroyer* f = fowDestroyer_.get())
        f->AddFogDestroySize();
}

// ---- coin purchases: this mine only ----

void Sklep::BuyLaddersCoins() {
    // The guard stands before the payment, so a double tap within clickRate is charged once.
    if (!TapAccepted())
        return;
    // A true result means the price is already being taken, so the item must be handed over in
    // this branch. No price step follows, unlike for the backpack, boots, lamp and pick.
    if (PayCoins(ShopItem::Ladder)) {
        Manager::Instance().AddLadders(Manager::buyCountLadder);
        Succeeded(ShopItem::Ladder, Paid::Coins);
    }
    PlayBuySound();
}

void Sklep::BuyBackpackCoins() {
    if (!TapAccepted())
        return;
    Manager& m = Manager::Instance();
    if (PayCoins(ShopItem::Backpack)) {
        m.AddBackpackCapacity(Manager::buyBackpackSpace);
        Succeeded(ShopItem::Backpack, Paid::Coins);
        // Raised only on success: a refused purchase leaves the price as it was.
        m.AddBackpackCoinPriceMultiplayer(1);
    }
    PlayBuySound();
}

void Sklep::BuyBootsCoins() {
    if (!TapAccepted())
        return;
    Manager& m = Manager::Instance();
    if (PayCoins(ShopItem::Boots)) {
        m.AddBootsMultiplayer(1);
        Succeeded(ShopItem::Boots, Paid::Coins);
        m.AddBootsCoinPriceMultimpayer(1);
    }
    PlayBuySound();
}

void Sklep::BuyLampCoins() {
    if (!TapAccepted())
        return;
    Manager& m = Manager::Instance();
    if (PayCoins(ShopItem::Lamp)) {
        // The lamp's effect lies in the fog remover, so Manager is used here only for its price
        // step.
        EnlargeFogRemover();
        Succeeded(ShopItem::Lamp, Paid::Coins);
        m.AddLampCoinPriceMultiplayer(1);
    }
    PlayBuySound();
}

// Reports as well as tests: a true result has already put up the refusal, so callers need no
// message of their own.
bool Sklep::AtBest(ShopItem item) {
    if (!ShopItemAtBest(item, Manager::Instance()))
        return false;
    FloatingTextController::CreateFloatingText(alreadyBest, player_->gameObject(), kRed, kMessageSize);
    return true;
}

void Sklep::BuyMiningpickCoins() {
    if (!TapAccepted())
        return;
    Manager& m = Manager::Instance();
    // The order matters, because PayCoins starts a deduction when it succeeds. At the best level
    // the && stops before it, so no coins go and only one refusal appears.
    if (!AtBest(ShopItem::Miningpick) && PayCoins(ShopItem::Miningpick)) {
        m.AddMiningMultiplayer(1);
        Succeeded(ShopItem::Miningpick, Paid::Coins);
        m.AddMiningPickCoinPriceMultiplayer(1);
    }
    PlayBuySound();
}

void Sklep::BuyEnergyCoins() {
    if (!TapAccepted())
        return;
    if (PayCoins(ShopItem::Energy)) {
        Succeeded(ShopItem::Energy, Paid::Coins);
        // The refill is left to the energy counter. No price step is raised and there is no check
        // for energy that is already full.
        energyDisplay_->ChangeEnergyValueAndDisplay();
    }
    PlayBuySound();
}

// ---- diamond purchases: stored for every later mine, and this one improved the same way ----

void Sklep::BuyLaddersDiamonds() {
    if (!TapAccepted())
        return;
    if (PayDiamonds(ShopItem::Ladder)) {
        // Both calls are needed: this one records the upgrade for later mines, the next one hands
        // over ladders in the current mine. None of the diamond methods raises a coin price step.
        PrefsManager::AddLadderMultiplayer();
        Manager::Instance().AddLadders(Manager::buyCountLadder);
        Succeeded(ShopItem::Ladder, Paid::Diamonds);
    }
    PlayBuySound();
}

void Sklep::BuyBackpackDiamonds() {
    if (!TapAccepted())
        return;
    if (PayDiamonds(ShopItem::Backpack)) {
        PrefsManager::AddBackPackMultiplayer();
        // Adds the same space as the coin purchase, so both ways of paying enlarge the backpack
        // equally in this mine.
        Manager::Instance().AddBackpackCapacity(Manager::buyBackpackSpace);
        Succeeded(ShopItem::Backpack, Paid::Diamonds);
    }
    PlayBuySound();
}

void Sklep::BuyBootsDiamonds() {
    if (!TapAccepted())
        return;
    if (PayDiamonds(ShopItem::Boots)) {
        PrefsManager::AddBootsMultiplayer();
        Manager::Instance().AddBootsMultiplayer(1);
        Succeeded(ShopItem::Boots, Paid::Diamonds);
    }
    PlayBuySound();
}

void Sklep::BuyLampDiamonds() {
    if (!TapAccepted())
        return;
    if (PayDiamonds(ShopItem::Lamp)) {
        // Widens the cleared area in this mine; the stored multiplier below is a separate record.
        EnlargeFogRemover();
        PrefsManager::AddFogDestroyerSizeMultiplayer();
        Succeeded(ShopItem::Lamp, Paid::Diamonds);
    }
    PlayBuySound();
}

void Sklep::BuyMiningpickDiamonds() {
    if (!TapAccepted())
        return;
    // As with coins, the limit is tested first, since PayDiamonds removes the diamonds as soon as
    // it succeeds.
    if (!AtBest(ShopItem::Miningpick) && PayDiamonds(ShopItem::Miningpick)) {
        PrefsManager::AddMiningPickMultiplayer();
        Manager::Instance().AddMiningMultiplayer(1);
        Succeeded(ShopItem::Miningpick, Paid::Diamonds);
    }
    PlayBuySound();
}

// Ties names used by the scene to members, so a string changed here must change in the scene data
// too. Entries marked true are required; the layer, the sound and clickRate are not. The level
// controller and the player belong to Building but are declared here for the shop. The collider
// and the fog remover have no entry because the code finds them at run time.
void Sklep::DeclareFields(engine::FieldTable<Sklep>& t) {
    t.Field("exitShopButton", &Sklep::exitShopButton, true)
        .Field("backToShopButton", &Sklep::backToShopButton, true)
        .Field("shopWindow", &Sklep::shopWindow, true)
        .Field("shopPage1", &Sklep::shopPage1, true)
        .Field("shopPageLadder", &Sklep::shopPageLadder, true)
        .Field("shopPageBackpack", &Sklep::shopPageBackpack, true)
        .Field("shopPageBoots", &Sklep::shopPageBoots, true)
        .Field("shopPageLamp", &Sklep::shopPageLamp, true)
        .Field("shopPageMiningpick", &Sklep::shopPageMiningpick, true)
        .Field("shopPageEnergy", &Sklep::shopPageEnergy, true)
        .Field("shopsLayer", &Sklep::shopsLayer)
        .Field("buySound", &Sklep::buySound)
        .Field("gameplayManager", &Sklep::gameplayManager_, true)
        .Field("player", &Sklep::player_, true)
        .Field("bankDisplay", &Sklep::bankDisplay_, true)
        .Field("energyDisplay", &Sklep::energyDisplay_, true)
        .Field("leddersDisplay", &Sklep::leddersDisplay_, true)
        .Field("backpackDisplay", &Sklep::backpackDisplay_, true)
        .Field("diamondsDisplay", &Sklep::diamondsDisplay_, true)
        .Field("audioSource", &Sklep::audioSource_, true)
        .Field("clickRate", &Sklep::clickRate)
        .ReadOnly<float>("lastClick", [](const Sklep& s) { return s.lastClick; })
        .Operation("OpenShop", &Sklep::OpenShop)
        .Operation("CloseShop", &Sklep::CloseShop)
        .Operation("CloseAnyProductShop", &Sklep::CloseAnyProductShop)
        .Operation("showLadderShop", &Sklep::showLadderShop)
        .Operation("showBackpackShop", &Sklep::showBackpackShop)
        .Operation("showBootsShop", &Sklep::showBootsShop)
        .Operation("showLampShop", &Sklep::showLampShop)
        .Operation("showMiningpickShop", &Sklep::showMiningpickShop)
        .Operation("showEnergyShop", &Sklep::showEnergyShop)
        .Operation("BuyLaddersCoins", &Sklep::BuyLaddersCoins)
        .Operation("BuyLaddersDiamonds", &Sklep::BuyLaddersDiamonds)
        .Operation("BuyBackpackCoins", &Sklep::BuyBackpackCoins)
        .Operation("BuyBackpackDiamonds", &Sklep::BuyBackpackDiamonds)
        .Operation("BuyBootsCoins", &Sklep::BuyBootsCoins)
        .Operation("BuyBootsDiamonds", &Sklep::BuyBootsDiamonds)
        .Operation("BuyLampCoins", &Sklep::BuyLampCoins)
        .Operation("BuyLampDiamonds", &Sklep::BuyLampDiamonds)
        .Operation("BuyMiningpickCoins", &Sklep::BuyMiningpickCoins)
        .Operation("BuyMiningpickDiamonds", &Sklep::BuyMiningpickDiamonds)
        .Operation("BuyEnergyCoins", &Sklep::BuyEnergyCoins);
}

}  // namespace game
