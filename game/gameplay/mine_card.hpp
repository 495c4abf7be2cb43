#pragma once
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/coroutine.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Text;
}

namespace game {

class GameplayManager;

/// The card a fresh mine opens with: the mine's number and name, the ticket and the time. The mine's
/// clock starts when the card goes, after `seconds` of game time or at a tap on it, so that reading it
/// costs nothing. The level controller shows it once the tutorial is closed; a continued mine has none.
class MineCard : public engine::Behaviour {
  public:
    /// The mine's name (scene content: one per mine, the same in every language).
    std::string mineName;
    /// Seconds of game time the card stays unless tapped away.
    float seconds = 3.0f;
    /// The card's labels: "Mine 4", the name, the ticket and the time.
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> nameLabel;
    engine::Ref<engine::Text> ticketLabel;
    engine::Ref<engine::Text> timeLabel;

    /// Writes the labels from the mine as it stands and shows the card.
    void Show();
    /// The card goes (its tap, or its time is over) and the mine's clock starts; nothing when hidden.
    void Hide();
    /// Whether the card is on the screen.
    bool shown() const;

    static void DeclareFields(engine::FieldTable<MineCard>& t);

  private:
    engine::Coroutine HideLater();

    engine::Ref<GameplayManager> gameplayManager_;
};

}  // namespace game
