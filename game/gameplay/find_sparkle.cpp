/*
 * Schedules the object's own removal on waking, after a delay checked at load.
 */
#include "game/gameplay/find_sparkle.hpp"

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/load_context.hpp"
#include "engine/core/scene.hpp"

namespace game {

void FindSparkle::DeclareFields(engine::FieldTable<FindSparkle>& t) {
    t.CheckedField("lifetime", &FindSparkle::lifetime, [](const float& v, engine::LoadContext& ctx) {
        // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
        if (!(v > 0.0f && v <= 10.0f))
            ctx.Fail("lifetime must be more than 0 and at most 10 seconds");
    });
}

void FindSparkle::Awake() {
    gameObject()->scene().Destroy(gameObject(), lifetime);
}

}  // namespace game
