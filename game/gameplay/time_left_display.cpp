#include "game/gameplay/time_left_display.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/audio/audio_source.hpp"
#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/load_context.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/gameplay/gameplay_manager.hpp"
#include "game/state/prefs_manager.hpp"

namespace game {

namespace {

/// The whole seconds the clock shows for `seconds` left.
int64_t ShownSeconds(float seconds) {
    // The clock runs down in tenths of a second by float steps, so 299.9 may read 299.89999: count in
    // tenths first, then round up to whole seconds.
    if (!(seconds > 0.0f))
        return 0;
    double tenths = std::round(static_cast<double>(seconds) * 10.0);
    // Beyond any mine's clock; keeps the conversion defined for huge values and infinity.
    tenths = std::min(tenths, 1e12);
    return (static_cast<int64_t>(tenths) + 9) / 10;
}

}  // namespace

std::string TimeLeftDisplay::Format(float seconds) {
    const int64_t whole = ShownSeconds(seconds);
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
    // Judged by the seconds the clock shows, so that the bar turns red as it reads 0:30 and the tick of
    // that second is not lost to the float steps of the countdown (30.00001 shows 0:30); at 0:00 the time is
    // up.
    if (!gm || gm->isNextMineReady)
        return false;
    const int64_t shown = ShownSeconds(gm->czasPlanszaSek);
    return shown >= 1 && static_cast<double>(shown) <= static_cast<double>(lowTime);
}

void TimeLeftDisplay::Tick() {
    const GameplayManager* gm = gameplayManager_.get();
    if (!gm)
        return;
    const int64_t second = ShownSeconds(gm->czasPlanszaSek);
    const bool passed = shownSecond_ && second < *shownSecond_;
    shownSecond_ = second;
    if (passed && Warning() && tickSound && PrefsManager::GetSoundState() == 1)
        engine::AudioSource::PlayClipAtPoint(tickSound, engine::Vector3{}, tickVolume);
}

void TimeLeftDisplay::Update() {
    CounterDisplay::Update();
    Tick();
    engine::Text* label = gameObject()->GetComponent<engine::Text>();
    if (label && !labelColor_)
        labelColor_ = label->color;
    engine::Image* fill = timeBarFill.get();
    if (!Warning()) {
        if (fill) {
            fill->color = engine::Color::White();
            fill->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
        }
        if (label)
            label->color = *labelColor_;
        return;
    }
    // One beat a second with the clock: bright and tall as a whole second passes, fading to the next.
    const float left = gameplayManager_->czasPlanszaSek;
    const float beat = left - std::floor(left);
    if (fill) {
        fill->color = engine::Color{1.0f, 0.25f + 0.2f * beat, 0.2f + 0.1f * beat, 1.0f};
        const float grow = 1.0f + 0.25f * beat;
        fill->transform().SetLocalScale({1.0f, grow, 1.0f});
    }
    // By then the bar is nearly empty, a sliver of red: the time's own figures turn red with it.
    if (label)
        label->color = engine::Color{1.0f, 0.38f + 0.3f * beat, 0.3f + 0.25f * beat, 1.0f};
}

void TimeLeftDisplay::DeclareFields(engine::FieldTable<TimeLeftDisplay>& t) {
    t.Field("gameplayManager", &TimeLeftDisplay::gameplayManager_, true)
        .Field("timeBarFill", &TimeLeftDisplay::timeBarFill, true)
        .Field("tickSound", &TimeLeftDisplay::tickSound)
        .RangedField("tickVolume", &TimeLeftDisplay::tickVolume, 0.0f, 1.0f)
        .CheckedField("lowTime", &TimeLeftDisplay::lowTime, [](const float& v, engine::LoadContext& ctx) {
            if (!(v >= 0.0f && v <= 3600.0f))
                ctx.Fail("lowTime must be 0 to 3600 seconds");
        });
}

}  // namespace game
