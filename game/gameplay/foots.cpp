#include "game/gameplay/foots.hpp"

#include "engine/core/scene.hpp"
#include "engine/physics/collider2d.hpp"

namespace game {

void Foots::OnTriggerStay2D(engine::Collider2D& other) {
    engine::GameObject* miner = other.gameObject();
    if (!miner->CompareTag("Player"))
        return;
    // Within about 0.548 of the footprint's centre (0.3 squared distance).
    if ((miner->transform().position() - transform().position()).sqrMagnitude() < 0.3f)
        gameObject()->scene().Destroy(gameObject());
}

}  // namespace game
