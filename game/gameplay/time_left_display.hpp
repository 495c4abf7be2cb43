#pragma once
#include <string>

#include "engine/core/field_table_fwd.hpp"
#include "engine/core/object.hpp"
#include "game/hud/counter_display.hpp"

namespace game {

class GameplayManager;

/// Shows the mine's time left beside the time bar as minutes and seconds, "m:ss" (5:00, 0:09), refreshed
/// every frame from the level clock.
class TimeLeftDisplay : public CounterDisplay {
  public:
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
