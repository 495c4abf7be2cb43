#include "game/autoplay/attract_mode.hpp"

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"

namespace game {

void AttractMode::DeclareFields(engine::FieldTable<AttractMode>& t) {
    t.Field("idleSeconds", &AttractMode::idleSeconds);
}

}  // namespace game
