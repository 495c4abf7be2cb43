#pragma once
#include <cstdint>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Text;
}

namespace game {

/// The title screen's "Continue mine N": shown only while a mine in progress is saved, it opens that
/// mine as it was left, paused.
class ContinueMineButton : public engine::Behaviour {
  public:
    /// The button's label.
    engine::Ref<engine::Text> label;

    /// Asks for the saved mine (a save that cannot be used is set aside then); hides the button when
    /// there is none, else writes its label ("menu.continueMine") in the device language.
    void Start() override;
    /// Opens the saved mine.
    void ContinueMine();

    /// The mine the button continues (0 when hidden).
    int32_t mine() const { return mine_; }

    static void DeclareFields(engine::FieldTable<ContinueMineButton>& t);

  private:
    int32_t mine_ = 0;
    std::string scene_;
};

}  // namespace game
