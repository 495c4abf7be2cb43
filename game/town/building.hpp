#pragma once
#include <cstdint>

#include "engine/anim/animator.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/coroutine.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/object.hpp"

namespace game {

class GameplayManager;
class Player;

/// What the bank, the shop and the carriage have in common: a tap on the building makes it the miner's
/// destination, the miner walking in while it is his destination opens its window, and the window holds
/// the miner until it is closed. Each building says how its window opens and what closing it hides.
class Building : public engine::Behaviour {
  public:
    /// The level controller's destination flag that a building sets and clears.
    enum class Destination { Bank, Shop, Woz };

    /// A tap on the building: it becomes the miner's destination; a building that checks for it opens at
    /// once when the miner already stands at it, since no walk in will come.
    void OnMouseDown() final;
    /// The miner walking in while this building is his destination opens the window.
    void OnTriggerEnter2D(engine::Collider2D& other) final;

  protected:
    explicit Building(Destination destination) : destination_(destination) {}

    /// Opens the window, as a walk in or a tap at the building does.
    virtual void OpenWindow() = 0;
    /// Whether a tap on the building counts at all (the shop's tap-rate guard); true by default.
    virtual bool TapAccepted() { return true; }
    /// The layer a ray from the miner's right side looks for to tell that he already stands at the
    /// building; null for a building without that check.
    virtual const engine::LayerMask* StandingLayer() const { return nullptr; }
    /// The window's delay at closing is over (`CloseAfterDelay`): hides it and whatever goes with it.
    virtual void WindowClosed() {}

    /// False while another window, a pause or the end of the time holds the miner.
    static bool MinerFree();
    /// Records an opening and holds the miner until the window closes.
    void HoldMiner();
    /// Taps move the miner again.
    static void ReleaseMiner();
    /// Clears this building as the miner's destination.
    void ForgetDestination();
    /// Hides `backButton` at once and, 0.1 s of game time later, calls `WindowClosed` unless the window
    /// was opened again meanwhile.
    engine::Coroutine CloseAfterDelay(engine::Ref<engine::Animator> backButton);

    static void Show(const engine::Ref<engine::GameObject>& object, bool on);
    static void Fire(const engine::Ref<engine::Animator>& animator, const char* trigger);

    // ---- collaborators, named in the scene (required) ----
    engine::Ref<GameplayManager> gameplayManager_;
    /// The miner, for the check whether he stands at the building; buildings without it leave it null.
    engine::Ref<Player> player_;

  private:
    bool MinerStandsAt(const engine::LayerMask& layer) const;

    Destination destination_;
    /// Counts openings, so that a close still under way does not hide a window opened again meanwhile.
    uint32_t openings_ = 0;
};

}  // namespace game
