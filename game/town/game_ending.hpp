#pragma once
#include <cstdint>

#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"

namespace game {

/// The end of the game, a panel of the carriage window shown after the last mine: the stars earned in
/// every mine, their total out of three a mine, and the way home. Its rows are children named
/// "EndingMineN" (N from 1), each with a Text child ("EndingMineNLabel") and three star images
/// ("EndingMineNStar1" to "Star3"); "EndingTotal" holds the total. Rows of mines the game does not have
/// are hidden.
class GameEnding : public engine::Behaviour {
  public:
    /// Writes the stars as they are stored now and shows the panel.
    void Show();

    /// The mines the game has (scenes "01_mine1" on without a gap), as of the last `Show`.
    int32_t mines() const { return mines_; }
    /// Stars over every mine, as of the last `Show`.
    int32_t totalStars() const { return total_; }

    static void DeclareFields(engine::FieldTable<GameEnding>& t);

  private:
    int32_t mines_ = 0;
    int32_t total_ = 0;
};

}  // namespace game
