/*
 * Judges one dig without changing the block or the run's counters: a failed check returns a
 * refusal at once, otherwise the block's surroundings choose the ladders and the marker.
 */
#include "game/gameplay/dig_decision.hpp"

#include <cstdint>

#include "game/state/manager.hpp"
#include "game/world/block.hpp"

namespace game {

DigDecision DecideDig(const Block& block, DigDirection direction, const Manager& run,
                      const DigRefusalTexts& texts) {
    const auto [below, above, beside] = direction;
    // Keeps the address of the caller's string, so the texts must outlive the decision.
    auto refuse = [](const std::string& text) { return DigDecision{.refusal = &text}; };
    if (run.PlayerEnergy() < block.moveCost)
        return refuse(texts.notEnoughEnergy);
    // Widened to 64 bits so that the subtraction cannot overflow. An exact fit passes: capacity 10
    // with 7 gold takes a block worth 3.
    if (static_cast<int64_t>(run.BackpackCapacity()) - run.PlayerGold() < block.goldValue)
        return refuse(texts.backpackIsFull);
    if (below && run.Ladders() < 1)
        return refuse(texts.notEnoughLadders);
    if (above && run.Ladders() < 1)
        return refuse(texts.notEnoughLadders);
    if (beside && !block.CheckEmptyUnder())
        return refuse(texts.cantDigHere);
    if (below && !block.CheckEmptyUnder())
        return refuse(texts.cantDigHere);

    DigDecision plan;
    plan.isLadderUpEmptyNeeded = above && !block.CheckAbove();
    plan.isLadderNowNeeded = above;
    plan.isLadderBeforeLadderNeeded = above && block.CheckLadderTwoAhead();
    plan.isLadderAfrerNeeded = beside ? block.CheckLadderAbove() : below;
    plan.isBlockingLeftRightNeeded = beside && !block.CheckAbove();
    return plan;
}

}  // namespace game
