#pragma once
#include <cstdint>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/coroutine.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/text.hpp"

namespace game {

class GameplayManager;

/// The bank on the surface: a tap on the building sends the miner there, and when the miner walks in
/// the bank opens its window and turns all carried gold into coins at `Manager::GoldPrice` a unit,
/// counting the coins up and then the gold down, one unit per step.
class Bank : public engine::Behaviour {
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

    void Start() override;
    /// A tap on the building marks the bank as the miner's destination (the tap binding walks him there).
    void OnMouseDown() override;
    /// The miner walking in while the bank is marked opens the window and starts selling the gold.
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// The window's back button: hides the back button at once and the window 0.1 s later; the selling
    /// goes on to its end.
    void CloseBank();

    static void DeclareFields(engine::FieldTable<Bank>& t);

  private:
    /// Sells all carried gold: first `GoldPrice` coins for every unit carried (gold dug meanwhile
    /// included), one coin per step, then the gold one unit per step; the coin counter is green meanwhile.
    engine::Coroutine GiveCointsToPlayer();
    engine::Coroutine CloseBankIE();

    // ---- collaborators, named in the scene (required) ----
    engine::Ref<GameplayManager> gameplayManager_;
    engine::Ref<engine::AudioSource> audioSource_;
};

}  // namespace game
