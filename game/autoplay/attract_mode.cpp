#include "game/autoplay/attract_mode.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/run_context.hpp"
#include "engine/core/scene.hpp"

namespace game {

namespace {
/// Whether this run's demo plays: one per run of the engine, across the scenes the demo goes through.
struct DemoState {
    bool playing = false;
};

/// The attract modes whose objects are active, in the order they became so.
std::vector<AttractMode*>& Active() {
    static std::vector<AttractMode*> active;
    return active;
}
}  // namespace

AttractMode::~AttractMode() {
    OnBecameInactive();
}

void AttractMode::OnBecameActive() {
    if (std::find(Active().begin(), Active().end(), this) == Active().end())
        Active().push_back(this);
}

void AttractMode::OnBecameInactive() {
    auto& active = Active();
    active.erase(std::remove(active.begin(), active.end(), this), active.end());
}

AttractMode* AttractMode::ActiveIn(const engine::Scene& scene) {
    for (AttractMode* a : Active())
        if (a->gameObject() && &a->gameObject()->scene() == &scene && a->gameObject()->activeInHierarchy())
            return a;
    return nullptr;
}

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
