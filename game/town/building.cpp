/*
 * Carries a tap on a town building through to an open window and back. The tap sets the building's
 * flag on the level controller; then either the miner's trigger contact or, for a building with a
 * standing layer, a short ray at the tap itself leads to the subclass's OpenWindow. HoldMiner
 * numbers each opening, and CloseAfterDelay compares that number after its wait to decide whether
 * WindowClosed still applies.
 */
#include "game/town/building.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "game/gameplay/gameplay_manager.hpp"
#include "game/gameplay/player.hpp"
#include "game/state/manager.hpp"

namespace game {

namespace {
/// How far right of the miner's collider the check for the building reaches.
constexpr float kAtBuildingRayLength = 0.1f;
constexpr float kCloseDelay = 0.1f;

/// The level controller's operations on one building's destination flag.
struct DestinationFlag {
    void (GameplayManager::*choose)();
    void (GameplayManager::*forget)();
    bool (GameplayManager::*chosen)() const;
};

// Woz leaves the switch and takes the final return, so a new destination without a case of its own
// would get the Woz operations too.
DestinationFlag FlagOf(Building::Destination destination) {
    switch (destination) {
        case Building::Destination::Bank:
            return {&GameplayManager::EnterBank, &GameplayManager::LeaveBank,
                    &GameplayManager::isBankClicked};
        case Building::Destination::Shop:
            return {&GameplayManager::EnterShop, &GameplayManager::LeaveShop,
                    &GameplayManager::isShopClicked};
        case Building::Destination::Woz:
            break;
    }
    return {&GameplayManager::EnterWoz, &GameplayManager::LeaveWoz, &GameplayManager::isWozClicked};
}
}  // namespace

void Building::OnMouseDown() {
    if (!TapAccepted())
        return;
    (gameplayManager_.get()->*FlagOf(destination_).choose)();
    // The flag is already set here, so OpenWindow finds this building chosen, just as after a walk
    // in.
    if (const engine::LayerMask* layer = StandingLayer(); layer && MinerStandsAt(*layer))
        OpenWindow();
}

void Building::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject* go = other.gameObject();
    if (go && go->CompareTag("Player") && (gameplayManager_.get()->*FlagOf(destination_).chosen)())
        OpenWindow();
}

void Building::ForgetDestination() {
    (gameplayManager_.get()->*FlagOf(destination_).forget)();
}

bool Building::MinerStandsAt(const engine::LayerMask& layer) const {
    engine::GameObject* miner = player_->gameObject();
    engine::Vector3 at = miner->transform().position();
    // The collider's width as it stands in the world: the miner's scale turns him left and right.
    float halfWidth = 0.0f;
    // Without a box collider the width stays 0 and the ray starts at the miner's position. At x =
    // 2 with a half width of 0.4 it runs from 2.4 to 2.5.
    if (auto* box = miner->GetComponent<engine::BoxCollider2D>())
        halfWidth = box->bounds().extents().x;
    return static_cast<bool>(
        engine::Physics2D::Raycast({at.x + halfWidth, at.y}, {1.0f, 0.0f}, kAtBuildingRayLength, layer));
}

bool Building::MinerFree() {
    return Manager::Instance().PlayerCanMove();
}

void Building::HoldMiner() {
    ++openings_;
    Manager::Instance().SetPlayerCanMove(false);
}

void Building::ReleaseMiner() {
    Manager::Instance().SetPlayerCanMove(true);
}

engine::Coroutine Building::CloseAfterDelay(engine::Ref<engine::Animator> backButton) {
    Fire(backButton, "HideBackButton");
    // Cleared before the wait, so a contact during the delay opens nothing unless the building is
    // tapped again.
    ForgetDestination();
    // If this is 3 and a reopening makes the count 4 during the wait, WindowClosed is skipped. For
    // the bank that also keeps the miner held, since its WindowClosed releases him.
    const uint32_t closing = openings_;
    co_await engine::WaitForSeconds{kCloseDelay};
    if (closing == openings_)
        WindowClosed();
}

void Building::Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get())
        o->SetActive(on);
}

void Building::Fire(const engine::Ref<engine::Animator>& animator, const char* trigger) {
    if (engine::Animator* a = animator.get())
        a->SetTrigger(trigger);
}

}  // namespace game
