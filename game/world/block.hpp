#pragma once
#include <cstdint>

#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/layer_mask.hpp"

namespace game {

/// A diggable block of the mine: its game values (from its template) and four probes of the cell
/// directly below or above it. Each probe is one short ray that starts 0.1 beyond the block's own
/// collider edge, so the block never sees itself.
class Block : public engine::Behaviour {
  public:
    /// Energy one dig costs; also the factor of the dig time.
    int32_t moveCost = 0;
    /// Units of gold the miner gains by digging it.
    int32_t goldValue = 0;
    /// Digging it may yield a diamond.
    bool isDiamondChance = false;

    /// True when something solid lies directly below the block (despite the name).
    bool CheckEmptyUnder() const;
    /// True when something solid lies directly above the block.
    bool CheckAbove() const;
    /// True when a ladder lies directly above the block.
    bool CheckLadderAbove() const;
    /// The same probe as CheckLadderAbove: a ladder one cell up.
    bool CheckLadderTwoAhead() const;

    void Awake() override;

    static void DeclareFields(engine::FieldTable<Block>& t);

  private:
    /// One probe: a ray of 0.1 from 0.1 beyond the collider's top (up) or bottom (down) edge.
    bool Probe(bool up, engine::LayerMask mask) const;
    /// Height of the block's own box collider (its size along y); 0 without one.
    float Height() const;

    /// Layers of everything that counts as solid for the probes.
    engine::LayerMask blockedMask_;
    /// Layers of ladders.
    engine::LayerMask ladderMask_;
};

}  // namespace game
