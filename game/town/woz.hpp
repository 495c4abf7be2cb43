#pragma once
#include "engine/anim/animator.hpp"
#include "engine/core/coroutine.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/layer_mask.hpp"
#include "game/town/building.hpp"
#include "game/town/game_ending.hpp"

namespace game {

/// The carriage: the way out of a mine. Tapped, it sends the miner there and opens its window on
/// arrival; with the ticket covered the mine is complete: the clock stops, the next mine is unlocked,
/// the stars are stored and shown, and the window's button rides on to the next mine.
class Woz : public Building {
  public:
    /// Layer mask of the carriage, for the check whether the miner already stands at it.
    engine::LayerMask wozLayer;
    /// The carriage window and its two panels: the ticket price, and the ride to the next mine.
    engine::Ref<engine::GameObject> wozShopWindow;
    engine::Ref<engine::GameObject> showPriceWindow;
    engine::Ref<engine::GameObject> nextMineWindow;
    /// The window's three stars; each animator has the trigger "ShowStar".
    engine::Ref<engine::Animator> star1;
    engine::Ref<engine::Animator> star2;
    engine::Ref<engine::Animator> star3;
    /// The panel shown instead of a ride after the last mine; none: the window stays as it is.
    engine::Ref<GameEnding> ending;
    /// When the time is up the carriage leaves without the miner: it drives off to the right, gaining
    /// speed up to `leaveSpeed` (world units per second) within its first second, and stops for good
    /// `leaveDistance` units from where it stood, out of the mine's view.
    float leaveSpeed = 5.0f;
    float leaveDistance = 8.0f;

    Woz() : Building(Destination::Woz) {}

    void Start() override;
    /// Drives the carriage off once the mine's time is up.
    void Update() override;

    /// Opens the window unless another one holds the player: the price panel when the bank does not
    /// cover the ticket and it was not paid before in this mine, else the next-mine panel, with the mine
    /// completed and rated.
    void OpenWoz();
    /// Closes the window and gives the player back control; a completed mine stays completed.
    void BackToMineButton();
    /// Loads the next mine's scene ("01_mine" and this mine's number + 1); after the last mine the
    /// window shows the ending instead.
    void GoToNextMine();

    /// The level clock's value when the carriage started: the mine's full time.
    float startTime() const { return startTime_; }
    /// How far the carriage has driven off since the time ran out (0 while it waits).
    float leftBy() const { return leftBy_; }

    static void DeclareFields(engine::FieldTable<Woz>& t);

  private:
    const engine::LayerMask* StandingLayer() const override { return &wozLayer; }
    void OpenWindow() override { OpenWoz(); }
    engine::Coroutine Show3Stars();
    engine::Coroutine Show2Stars();
    void Show1Star();

    float startTime_ = 0.0f;
    float leftBy_ = 0.0f;
    float leavingFor_ = 0.0f;
    float standX_ = 0.0f;
};

}  // namespace game
