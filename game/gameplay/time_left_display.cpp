#include "game/gameplay/time_left_display.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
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

void TimeLeftDisplay::DeclareFields(engine::FieldTable<TimeLeftDisplay>& t) {
    t.Field("gameplayManager", &TimeLeftDisplay::gameplayManager_, true);
}

}  // namespace game
