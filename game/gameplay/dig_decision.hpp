#pragma once
#include <string>

namespace game {

class Block;
class Manager;

/// The walk-and-dig tick's verdict on the block that is the route's next cell: refused with a text, or
/// accepted with the plan of what the dig leaves behind. The dig reads the plan it was started with, so
/// nothing between the start of a dig and its end can change what it places.
struct DigDecision {
    /// The text of the refusal shown instead of the dig; null when the dig goes ahead.
    const std::string* refusal = nullptr;
    /// A ladder in the dug cell after a dig down, or after a dig sideways under a ladder.
    bool isLadderAfrerNeeded = false;
    /// A dig up: a ladder in the miner's own cell.
    bool isLadderNowNeeded = false;
    /// A dig up with a ladder right above the block: one more ladder in the dug cell.
    bool isLadderBeforeLadderNeeded = false;
    /// A dig up with nothing solid above the block: one more ladder in the dug cell.
    bool isLadderUpEmptyNeeded = false;
    /// A dig sideways with nothing solid above the block: the cell above gets the not-diggable marker.
    bool isBlockingLeftRightNeeded = false;

    bool refused() const { return refusal != nullptr; }
};

/// The texts of the four refusals, in the player's language.
struct DigRefusalTexts {
    const std::string& notEnoughEnergy;
    const std::string& backpackIsFull;
    const std::string& notEnoughLadders;
    const std::string& cantDigHere;
};

/// Where the block lies from the miner, by their rounded cells; each holds on its own.
struct DigDirection {
    bool below = false;
    bool above = false;
    bool beside = false;
};

/// Checks energy, backpack room, ladders and the ground in that order (the first failing check refuses)
/// and, when all pass, plans the ladders and the marker of the dig.
DigDecision DecideDig(const Block& block, DigDirection direction, const Manager& run,
                      const DigRefusalTexts& texts);

}  // namespace game
