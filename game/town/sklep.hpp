#pragma once
#include <cstdint>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/coroutine.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "game/hud/shop_price_label.hpp"
#include "game/town/building.hpp"

namespace game {

class BackpackCapacityDisplay;
class BankDisplay;
class DiamondsDisplay;
class EnergyDisplay;
class LeddersDisplay;
class FowDestroyer;

/// The shop on the surface: a tap sends the miner there and the window opens when he arrives. It sells
/// ladders, backpack space, boots, a lamp and a mining pick for coins (this mine only, each coin upgrade
/// dearer than the last) or diamonds (kept for every later mine), and an energy refill for coins.
class Sklep : public Building {
  public:
    // ---- set in the scene ----
    /// The window's exit button; triggers "ShowBackButton" and "HideBackButton".
    engine::Ref<engine::Animator> exitShopButton;
    /// The button from an item page back to the main page; triggers "ShowBack" and "HideBack".
    engine::Ref<engine::Animator> backToShopButton;
    engine::Ref<engine::GameObject> shopWindow;
    /// The main page, which lists the items.
    engine::Ref<engine::GameObject> shopPage1;
    engine::Ref<engine::GameObject> shopPageLadder;
    engine::Ref<engine::GameObject> shopPageBackpack;
    engine::Ref<engine::GameObject> shopPageBoots;
    engine::Ref<engine::GameObject> shopPageLamp;
    engine::Ref<engine::GameObject> shopPageMiningpick;
    engine::Ref<engine::GameObject> shopPageEnergy;
    /// The shop building's layer, for the check whether the miner already stands at the shop.
    engine::LayerMask shopsLayer;
    /// The sound of every purchase attempt.
    engine::AudioClip buySound;

    // ---- own state ----
    /// Shortest time between two accepted taps, in seconds of game time.
    float clickRate = 0.2f;
    /// Game time of the last accepted tap.
    float lastClick = 0.0f;
    std::string notEnoughCoins;
    std::string notEnoughDiamonds;
    std::string transactionSuccess;
    /// Refusal text for an item already at its best.
    std::string alreadyBest;

    Sklep() : Building(Destination::Shop) {}

    void Awake() override;
    void Start() override;

    /// Opens the window on its main page, unless another window holds the miner.
    void OpenShop();
    /// Closes the window: the miner moves again at once, the window goes 0.1 s later.
    void CloseShop();
    /// From an item page back to the main page.
    void CloseAnyProductShop();
    void showLadderShop();
    void showBackpackShop();
    void showBootsShop();
    void showLampShop();
    void showMiningpickShop();
    void showEnergyShop();

    void BuyLaddersCoins();
    void BuyLaddersDiamonds();
    void BuyBackpackCoins();
    void BuyBackpackDiamonds();
    void BuyBootsCoins();
    void BuyBootsDiamonds();
    void BuyLampCoins();
    void BuyLampDiamonds();
    void BuyMiningpickCoins();
    void BuyMiningpickDiamonds();
    void BuyEnergyCoins();

    static void DeclareFields(engine::FieldTable<Sklep>& t);

  private:
    /// The one tap-rate guard of the building and every guarded button: false (and nothing recorded)
    /// within clickRate of the last accepted tap.
    bool TapAccepted() override;
    const engine::LayerMask* StandingLayer() const override { return &shopsLayer; }
    void OpenWindow() override { OpenShop(); }
    void WindowClosed() override;
    void ShowItemPage(const engine::Ref<engine::GameObject>& page);
    void HideItemPages();
    /// Coins minus those already promised to running deductions cover the coin price of `item`; when
    /// they do, the deduction starts, else the refusal pop-up goes up.
    bool PayCoins(ShopItem item);
    /// The diamonds cover the diamond price of `item`; when they do, they are taken at once, else the
    /// refusal goes up.
    bool PayDiamonds(ShopItem item);
    /// `item` is at its best: the refusal goes up and nothing is sold.
    bool AtBest(ShopItem item);
    enum class Paid { Coins, Diamonds };
    /// The success pop-up, and the counters the purchase changed flash.
    void Succeeded(ShopItem item, Paid paid);
    void PlayBuySound();
    void EnlargeFogRemover();

    // ---- collaborators, named in the scene (required: a scene without them does not load) ----
    engine::Ref<BankDisplay> bankDisplay_;
    engine::Ref<EnergyDisplay> energyDisplay_;
    /// The ladder, backpack and diamond counters, flashed by the purchases that change them.
    engine::Ref<LeddersDisplay> leddersDisplay_;
    engine::Ref<BackpackCapacityDisplay> backpackDisplay_;
    engine::Ref<DiamondsDisplay> diamondsDisplay_;
    engine::Ref<engine::AudioSource> audioSource_;
    /// The fog remover is made by the miner at start, so it is looked up at each lamp purchase.
    engine::Ref<FowDestroyer> fowDestroyer_;
    /// The building's own collider: off while the window is open.
    engine::Ref<engine::BoxCollider2D> collider_;
};

}  // namespace game
