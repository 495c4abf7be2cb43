#pragma once
#include <cstdint>

#include "game/autoplay/bot_memory.hpp"
#include "game/autoplay/bot_sight.hpp"
#include "game/autoplay/mine_view.hpp"

namespace game {

/// What the built-in player means to do next, in the terms of a finger.
struct Intent {
    enum class Kind {
        /// Nothing for a while.
        Wait,
        /// Tap the cell (x, y) and follow the miner until he gets there.
        Walk,
        /// Tap the building of the errand so that he walks in.
        Enter,
    };
    Kind kind = Kind::Wait;
    float seconds = 0.0f;
    int32_t x = 0, y = 0;
    Errand building = Errand::None;

    static Intent WaitFor(float seconds) { return {Kind::Wait, seconds, 0, 0, Errand::None}; }
    static Intent WalkTo(int32_t x, int32_t y) { return {Kind::Walk, 0.0f, x, y, Errand::None}; }
    static Intent EnterBuilding(Errand errand) { return {Kind::Enter, 0.0f, 0, 0, errand}; }
    bool operator==(const Intent&) const = default;
};

/// The built-in player's choice in the mine when no window is open and the miner stands free: dig on
/// for the best find in reach, explore beside the fog, or make for the bank, the shop or the carriage
/// (for the ticket, the clock, or ladders and energy running short). Depends on nothing but what it is
/// given; `memory` carries the errand, the aim and the refused steps on to the next decision.
Intent Decide(const BotSight& sight, BotMemory& memory);

/// Fills `memory.shopping` with the presses that buy what the miner lacks, as far as the coins in the
/// bank go; empty when nothing is worth buying.
void PlanShopping(const MineView::Counters& counters, BotMemory& memory);

}  // namespace game
