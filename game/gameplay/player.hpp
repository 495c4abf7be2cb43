#pragma once
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/prefab_ref.hpp"
#include "engine/core/vector.hpp"

namespace game {

class Block;

/// The miner: keeps its sprite turned the way it walks, carries the fog remover along and says which
/// blocks are within reach. It never moves itself; the walk-and-dig tick moves it.
class Player : public engine::Behaviour {
  public:
    enum class Facing { Idle = 0, Left = 1, Right = 2, Up = 3, Down = 4 };

    /// The direction of the last movement, updated every frame.
    Facing facing = Facing::Idle;

    void Start() override;
    void Update() override;
    /// The blocks within reach: every collider on the dig layers within 0.6 of the miner, as their objects.
    std::vector<engine::GameObject*> hittedBlocks() const;
    /// The diggable block standing on the cell centred on `cell`, or nullptr.
    Block* BlockAt(engine::Vector2 cell) const;

    engine::GameObject* fogRemover() const { return fowDestroyerInst_.get(); }

    static void DeclareFields(engine::FieldTable<Player>& t);

  private:
    engine::LayerMask digMask_;
    engine::Vector2 previousPosition_;
    engine::PrefabRef fowDestroyer_;
    engine::Ref<engine::GameObject> fowDestroyerInst_;
};

}  // namespace game
