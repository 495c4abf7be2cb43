#pragma once
#include <cstdint>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/coroutine.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/text.hpp"
#include "game/town/building.hpp"

namespace game {

/// The bank on the surface: a tap on the building sends the miner there, and when the miner walks in
/// the bank opens its window and turns all carried gold into coins at `Manager::GoldPrice` a unit,
/// counting the coins up and then the gold down, one unit per step. One sale at a time owns the gold:
/// walking in again while coins still count joins the running sale. Unlike the shop and the carriage it
/// does not look for a miner already standing at it.
class Bank : public Building {
  public:
    // ---- set in the scene ----
    /// Played once when gold is sold.
    engine::AudioClip coinsSound;
    /// The window's back button; its triggers "ShowBackButton" and "HideBackButton" show and hide it.
    engine::Ref<engine::Animator> backButton;
    /// The bank window, hidden when the scene starts.
    engine::Ref<engine::GameObject> bankWindow;
    /// Window labels: the price of one unit in the heading and in the calculation line, the gold carried
    /// when the window opened, and what that gold is worth. Written only when the window opens.
    engine::Ref<engine::Text> goldPriceHead;
    engine::Ref<engine::Text> goldCount;
    engine::Ref<engine::Text> goldPrice;
    engine::Ref<engine::Text> earnings;
    /// The coin counter's label, coloured green while coins are credited.
    engine::Ref<engine::Text> bankDisplay;

    Bank() : Building(Destination::Bank) {}

    void Start() override;

    /// The window's back button: hides the back button at once and the window 0.1 s later; the selling
    /// goes on to its end.
    void CloseBank();

    static void DeclareFields(engine::FieldTable<Bank>& t);

  private:
    /// The miner walked in: the window opens and the selling starts.
    void OpenWindow() override;
    void WindowClosed() override;
    /// Sells all carried gold: first `GoldPrice` coins for every unit carried (gold dug meanwhile
    /// included), one coin per step, then those units one per step, again until no gold is left; the coin
    /// counter is green meanwhile.
    engine::Coroutine GiveCointsToPlayer();

    engine::Ref<engine::AudioSource> audioSource_;
    /// True while a sale counts; a visit meanwhile joins it instead of starting another.
    bool saleRunning_ = false;
};

}  // namespace game
