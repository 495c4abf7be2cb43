/*
 * Registers the MineBorder class with the engine as a component type.
 */
#include "game/world/mine_border.hpp"

#include "engine/core/field_table.hpp"

namespace game {

TB_REGISTER_COMPONENT(MineBorder);

}  // namespace game
