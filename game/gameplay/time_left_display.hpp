#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/object.hpp"
#include "engine/core/vector.hpp"
#include "game/hud/counter_display.hpp"

namespace engine {
class Image;
}

namespace game {

class GameplayManager;

/// Shows the mine's time left beside the time bar as minutes and seconds, "m:ss" (5:00, 0:09), refreshed
/// every frame from the level clock. In the last `lowTime` seconds of a mine still running, the bar's
/// fill and the figures turn red and pulse once a second with the clock, and each whole second shown ticks
/// softly when the sound effects are on (a clock that stands still, paused or paid, does not tick).
class TimeLeftDisplay : public CounterDisplay {
  public:
    /// Seconds left, as the clock shows them, from which the bar warns (set in the scene).
    float lowTime = 30.0f;
    /// The time bar's fill, coloured and pulsed in the last seconds.
    engine::Ref<engine::Image> timeBarFill;
    /// The tick of each second in the warning (none: silent), and its volume 0 to 1.
    engine::AudioClip tickSound;
    float tickVolume = 1.0f;

    void Update() override;
    /// Whether the bar shows the warning now.
    bool Warning() const;

    /// The text for `seconds` left: whole seconds rounded up, so "0:00" shows only when the time is up;
    /// no time left, negative time or not a number show "0:00".
    static std::string Format(float seconds);

    static void DeclareFields(engine::FieldTable<TimeLeftDisplay>& t);

  protected:
    std::string CurrentText() const override;

  private:
    /// Ticks when the whole second shown has gone down since the last frame, in the warning.
    void Tick();

    engine::Ref<GameplayManager> gameplayManager_;
    /// The whole second the clock showed at the last frame; none before the first.
    std::optional<int64_t> shownSecond_;
    /// The label's own colour, given back when the warning ends.
    std::optional<engine::Color> labelColor_;
};

}  // namespace game
