/*
 * Hands the mark to the scene for delayed removal as it wakes, so `lifetime` has to be set before
 * Awake.
 */
#include "game/gameplay/tap_mark.hpp"

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/scene.hpp"

namespace game {

void TapMark::DeclareFields(engine::FieldTable<TapMark>& t) {
    t.Field("lifetime", &TapMark::lifetime).Field("routeFound", &TapMark::routeFound);
}

void TapMark::Awake() {
    gameObject()->scene().Destroy(gameObject(), lifetime);
}

}  // namespace game
