#pragma once
#include <cstdint>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/coroutine.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/object.hpp"
#include "engine/core/vector.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

/// One button of the level select: shows its mine's number, whether the mine is open and the stars
/// earned there, judged anew each time the start scene starts. A button whose mine has no scene hides
/// itself, so the level select offers exactly the mines that exist. A closed mine shows its padlock, and
/// a tap on it says how the mine is opened.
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

    /// Shown over a closed mine's button: the padlock, and a button of its own that takes the taps the
    /// closed mine's button no longer takes (none: no padlock).
    engine::Ref<engine::GameObject> padlock;
    /// Where the level select says how a closed mine is opened, shared by the buttons (none: silent).
    engine::Ref<engine::Text> lockedMessage;
    /// Seconds of game time the message stays.
    float messageSeconds = 4.0f;

    /// 1 for mine 1; otherwise the stored unlock value (greater than 0: open). Decided at start.
    int32_t isThisLevelUnlocked = 0;

    /// Finds the number text (on the button or below it) and the button's own face.
    void Awake() override;
    /// Writes the number, decides the lock and colours the face, number and stars.
    void Start() override;

    /// Whether the mine is open (decided at start).
    bool unlocked() const { return isThisLevelUnlocked > 0; }
    /// The padlock's tap: the message that the carriage of the mine before opens this one.
    void ShowHowToOpen();

    static void DeclareFields(engine::FieldTable<StartMineButton>& t);

  private:
    engine::Coroutine HideMessageLater(std::string shown);

    engine::Text* levelNo_ = nullptr;
    engine::Image* backImage_ = nullptr;
};

}  // namespace game
