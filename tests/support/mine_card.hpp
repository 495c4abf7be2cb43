#pragma once
// A fresh mine opens with its card, and the mine's clock starts when the card goes. Tests about other
// things let it go at once, by the card's own operation or by a finger's tap on it.
#include "engine/core/scene.hpp"
#include "engine/input/hit_test.hpp"
#include "engine/runtime/engine.hpp"
#include "game/gameplay/mine_card.hpp"

namespace testsupport {

/// The card goes now (its own operation, no frame run): the clock starts. False when none is shown.
inline bool DismissMineCard(engine::Scene& scene) {
    game::MineCard* card = scene.FindObjectOfType<game::MineCard>();
    if (!card || !card->shown())
        return false;
    card->Hide();
    return true;
}

/// A finger's tap on the card, dispatched by one frame of `frameTime`. False (and no tap) when none is
/// shown.
inline bool TapAwayMineCard(engine::Engine& engine, float frameTime = 0.02f) {
    if (!engine.activeScene() || !engine::PressObjectNamed(*engine.activeScene(), "MineCard"))
        return false;
    engine.Frame(frameTime);
    return true;
}

}  // namespace testsupport
