#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace game {

/// Where the built-in player is going when it is not digging.
enum class Errand { None, Bank, Shop, Carriage };

/// What the built-in player keeps in mind from one decision to the next within one mine.
struct BotMemory {
    /// The row the miner walks along in town (where he stood when the mine opened).
    int32_t surfaceRow = -1;
    Errand errand = Errand::None;
    /// From which side he walks up to a building.
    bool approachFromRight = false;
    /// A tap on the building from where he stood opened nothing: walk off a few cells first.
    bool stepAway = false;
    /// The cell he is making for: a gold block, or an open cell beside the fog.
    std::optional<std::pair<int32_t, int32_t>> target;
    bool targetIsGold = false;
    /// Decisions in a row that found nothing to do.
    int32_t stuck = 0;
    /// The presses still to make in the shop, in order (object names).
    std::vector<std::string> shopping;
    /// Rounds of upgrades bought for coins in this mine.
    int32_t upgradesBought = 0;
    /// Steps the miner was refused, as (from cell, to cell) indices.
    std::set<std::pair<size_t, size_t>> refused;
    /// Open cells no tap could reach (under a building's picture), given up as targets.
    std::set<size_t> untappable;
    /// The ladders he had when he last left the shop (-1: not yet in this mine).
    int32_t laddersAtShopExit = -1;
};

}  // namespace game
