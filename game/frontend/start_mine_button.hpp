#pragma once
#include <cstdint>

#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/object.hpp"
#include "engine/core/vector.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

/// One button of the level select: shows its mine's number, whether the mine is open and the stars
/// earned there, judged anew each time the start scene starts. A button whose mine has no scene hides
/// itself, so the level select offers exactly the mines that exist.
class StartMineButton : public engine::Behaviour {
  public:
    /// The mine this button starts, counted from 1.
    int32_t LevelNumber = 1;
    /// The three star pictures.
    engine::Ref<engine::Image> star1;
    engine::Ref<engine::Image> star2;
    engine::Ref<engine::Image> star3;
    /// An open button's face and number, and earned stars.
    engine::Color activeColor = engine::Color::White();
    /// A closed button's face and number.
    engine::Color inactiveColor{0.5f, 0.5f, 0.5f, 1.0f};
    /// A star not earned.
    engine::Color inactiveStarColor{0.3f, 0.3f, 0.3f, 1.0f};

    /// 1 for mine 1; otherwise the stored unlock value (greater than 0: open). Decided at start.
    int32_t isThisLevelUnlocked = 0;

    /// Finds the number text (on the button or below it) and the button's own face.
    void Awake() override;
    /// Writes the number, decides the lock and colours the face, number and stars.
    void Start() override;

    /// Whether the mine is open (decided at start).
    bool unlocked() const { return isThisLevelUnlocked > 0; }

    static void DeclareFields(engine::FieldTable<StartMineButton>& t);

  private:
    engine::Text* levelNo_ = nullptr;
    engine::Image* backImage_ = nullptr;
};

}  // namespace game
