#pragma once
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/object.hpp"
#include "engine/core/vector.hpp"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace game {

/// One pop-up text: plays its animation once and removes itself (with everything under it) when the
/// animation's first clip has run its length in game time.
class FloatingText : public engine::Behaviour {
  public:
    /// The animator of the pop-up; the text label sits on the same object. Set on the template.
    engine::Ref<engine::Animator> anim;
    /// How much larger than its font size the pop-up is drawn (set on the template): the font sizes
    /// stay the game's own, and a phone's screen still shows a find large enough to read.
    float textScale = 1.0f;

    /// Schedules the removal after the clip length and finds the label (runs as the pop-up is created).
    void OnEnable() override;

    /// Sets the label's text, colour and font size, in that order, and draws it `emphasis` times larger
    /// again on top of the template's scale.
    void SetText(const std::string& text, engine::Color color, int fontSize, float emphasis = 1.0f);

    static void DeclareFields(engine::FieldTable<FloatingText>& t);

  private:
    engine::Ref<engine::Text> displayText_;
};

}  // namespace game
