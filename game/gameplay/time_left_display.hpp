#pragma once
#include <string>

#include "engine/core/field_table_fwd.hpp"
#include "engine/core/object.hpp"
#include "game/hud/counter_display.hpp"

namespace engine {
class Image;
}

namespace game {

class GameplayManager;

/// Shows the mine's time left beside the time bar as minutes and seconds, "m:ss" (5:00, 0:09), refreshed
/// every frame from the level clock. In the last `lowTime` seconds of a mine still running, the bar's
/// fill turns red and pulses once a second with the clock.
class TimeLeftDisplay : public CounterDisplay {
  public:
    /// Seconds left from which the bar warns (set in the scene).
    float lowTime = 30.0f;
    /// The time bar's fill, coloured and pulsed in the last seconds.
    engine::Ref<engine::Image> timeBarFill;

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
    engine::Ref<GameplayManager> gameplayManager_;
};

}  // namespace game
