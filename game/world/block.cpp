/*
 * Tells what lies directly above or below a block by casting one short physics ray. The four
 * public checks all go through Probe and differ only in direction and in the layer mask, solid or
 * ladder, which comes from the block's fields. Probe starts from the collider's height, so Awake
 * reports a block that has none.
 */
#include "game/world/block.hpp"

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/physics2d.hpp"

namespace game {
namespace {
// Offset beyond the collider's edge and length of every probe ray.
constexpr float kProbeGap = 0.1f;
constexpr float kProbeLength = 0.1f;
}  // namespace

void Block::DeclareFields(engine::FieldTable<Block>& t) {
    t.Field("moveCost", &Block::moveCost)
        .Field("goldValue", &Block::goldValue)
        .Field("isDiamondChance", &Block::isDiamondChance)
        .Field("blockedMask", &Block::blockedMask_)
        .Field("ladderMask", &Block::ladderMask_);
}

void Block::Awake() {
    // Only logged: the block stays in play, with Height giving 0.
    if (!GetComponent<engine::BoxCollider2D>())
        engine::Log::Error("Block '" + gameObject()->name +
                           "' has no BoxCollider2D; its probes start at its centre");
}

float Block::Height() const {
    const engine::BoxCollider2D* box = GetComponent<engine::BoxCollider2D>();
    return box ? box->size().y : 0.0f;
}

bool Block::Probe(bool up, engine::LayerMask mask) const {
    engine::Vector3 p = transform().position();
    // A block of height 1 at y = 3 has a reach of 0.6, so the upward ray runs from 3.6 to 3.7 and
    // the downward one from 2.4 to 2.3.
    float reach = Height() / 2.0f + kProbeGap;
    engine::Vector2 origin{p.x, up ? p.y + reach : p.y - reach};
    engine::Vector2 direction{0.0f, up ? 1.0f : -1.0f};
    return static_cast<bool>(engine::Physics2D::Raycast(origin, direction, kProbeLength, mask));
}

bool Block::CheckEmptyUnder() const {
    return Probe(false, blockedMask_);
}
bool Block::CheckAbove() const {
    return Probe(true, blockedMask_);
}
bool Block::CheckLadderAbove() const {
    return Probe(true, ladderMask_);
}
bool Block::CheckLadderTwoAhead() const {
    return Probe(true, ladderMask_);
}

}  // namespace game
