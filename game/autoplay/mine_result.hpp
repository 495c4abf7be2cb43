#pragma once
#include <cstdint>
#include <string>

namespace game {

/// How one mine went for the built-in player.
struct MineResult {
    int32_t mine = 0;
    bool won = false;
    int32_t stars = 0;
    /// Seconds left on the mine's clock when the ticket was paid (0 when the time ran out).
    float timeLeft = 0.0f;
    /// Units of gold dug in the mine.
    int32_t gold = 0;
    /// Seconds of game time the mine was played, tutorial and windows included.
    float seconds = 0.0f;

    /// One JSON line: {"mine": N, "won": true, "stars": S, "timeLeft": T, "gold": G, "seconds": R}.
    std::string ToJson() const;
};

}  // namespace game
