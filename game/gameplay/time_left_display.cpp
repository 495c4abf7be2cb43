#include "game/gameplay/time_left_display.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/load_context.hpp"
#include "engine/ui/image.hpp"
#include "game/gameplay/gameplay_manager.hpp"

namespace game {

std::string TimeLeftDisplay::Format(float seconds) {
    // The clock runs down in tenths of a second by float steps, so 299.9 may read 299.89999: count in
    // tenths first, then round up to whole seconds.
    int64_t whole = 0;
    if (seconds > 0.0f) {
        double tenths = std::round(static_cast<double>(seconds) * 10.0);
        // Beyond any mine's clock; keeps the conversion defined for huge values and infinity.
        tenths = std::min(tenths, 1e12);
        whole = (static_cast<int64_t>(tenths) + 9) / 10;
    }
    char out[32];
    std::snprintf(out, sizeof out, "%lld:%02lld", static_cast<long long>(whole / 60),
                  static_cast<long long>(whole % 60));
    return out;
}

std::string TimeLeftDisplay::CurrentText() const {
    const GameplayManager* gm = gameplayManager_.get();
    return Format(gm ? gm->czasPlanszaSek : 0.0f);
}

bool TimeLeftDisplay::Warning() const {
    const GameplayManager* gm = gameplayManager_.get();
    return gm && !gm->isNextMineReady && gm->czasPlanszaSek > 0.0f && gm->czasPlanszaSek <= lowTime;
}

void TimeLeftDisplay::Update() {
    CounterDisplay::Update();
    engine::Image* fill = timeBarFill.get();
    if (!fill)
        return;
    if (!Warning()) {
        fill->color = engine::Color::White();
        fill->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
        return;
    }
    // One beat a second with the clock: bright and tall as a whole second passes, fading to the next.
    const float left = gameplayManager_->czasPlanszaSek;
    const float beat = left - std::floor(left);
    fill->color = engine::Color{1.0f, 0.25f + 0.2f * beat, 0.2f + 0.1f * beat, 1.0f};
    const float grow = 1.0f + 0.25f * beat;
    fill->transform().SetLocalScale({1.0f, grow, 1.0f});
}

void TimeLeftDisplay::DeclareFields(engine::FieldTable<TimeLeftDisplay>& t) {
    t.Field("gameplayManager", &TimeLeftDisplay::gameplayManager_, true)
        .Field("timeBarFill", &TimeLeftDisplay::timeBarFill, true)
        .CheckedField("lowTime", &TimeLeftDisplay::lowTime, [](const float& v, engine::LoadContext& ctx) {
            if (!(v >= 0.0f && v <= 3600.0f))
                ctx.Fail("lowTime must be 0 to 3600 seconds");
        });
}

}  // namespace game
