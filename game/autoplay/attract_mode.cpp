#include "game/autoplay/attract_mode.hpp"

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/run_context.hpp"

namespace game {

namespace {
/// Whether this run's demo plays: one per run of the engine, across the scenes the demo goes through.
struct DemoState {
    bool playing = false;
};
}  // namespace

bool AttractMode::DemoPlaying() {
    const DemoState* state = engine::RunContext::Current().FindService<DemoState>();
    return state && state->playing;
}

void AttractMode::SetDemoPlaying(bool playing) {
    engine::RunContext::Current().Service<DemoState>().playing = playing;
}

void AttractMode::DeclareFields(engine::FieldTable<AttractMode>& t) {
    t.Field("idleSeconds", &AttractMode::idleSeconds);
}

}  // namespace game
