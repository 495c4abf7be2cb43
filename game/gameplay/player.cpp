/*
 * Works out the miner's facing from how far its transform moved since the previous frame, and
 * carries a spawned fog object to the same spot. Start records the position first, so that the
 * first Update measures a real step. The block queries ask physics afresh at each call and keep
 * nothing.
 */
#include "game/gameplay/player.hpp"

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "game/world/block.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

void Player::Start() {
    previousPosition_ = transform().position().xy();
    if (fowDestroyer_)
        fowDestroyerInst_ =
            gameObject()->scene().Instantiate(fowDestroyer_, transform().position(), 0.0f, nullptr);
}

void Player::Update() {
    Vector2 now = transform().position().xy();
    Vector2 d = now - previousPosition_;
    previousPosition_ = now;
    // Sideways movement wins over vertical: a step of (-0.1, 0.3) gives Left, not Up.
    if (d.x > 0)
        facing = Facing::Right;
    else if (d.x < 0)
        facing = Facing::Left;
    else if (d.y > 0)
        facing = Facing::Up;
    else if (d.y < 0)
        facing = Facing::Down;
    else
        facing = Facing::Idle;

    // Up, Down and Idle leave the scale alone, so the miner keeps the side it last turned to.
    if (facing == Facing::Right)
        transform().SetLocalScale(Vector3(1, 1, 1));
    else if (facing == Facing::Left)
        transform().SetLocalScale(Vector3(-1, 1, 1));

    if (engine::GameObject* fog = fowDestroyerInst_.get())
        fog->transform().SetPosition(transform().position());
}

std::vector<engine::GameObject*> Player::hittedBlocks() const {
    std::vector<engine::GameObject*> blocks;
    // One entry per collider: an object with two colliders in reach is listed twice.
    for (engine::Collider2D* c :
         engine::Physics2D::OverlapCircleAll(transform().position().xy(), 0.6f, digMask_))
        blocks.push_back(c->gameObject());
    return blocks;
}

Block* Player::BlockAt(engine::Vector2 cell) const {
    // The small circle may also touch a neighbour's collider, so the object's position must equal
    // `cell` too; pass the exact centre.
    for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(cell, 0.1f, digMask_))
        if (c->gameObject()->transform().position().xy() == cell)
            if (Block* b = c->gameObject()->GetComponent<Block>())
                return b;
    return nullptr;
}

void Player::DeclareFields(engine::FieldTable<Player>& t) {
    t.Field("digMask", &Player::digMask_)
        .Field("fowDestroyer", &Player::fowDestroyer_)
        .ReadOnly<int32_t>("facing", [](const Player& p) { return static_cast<int32_t>(p.facing); });
}

}  // namespace game
