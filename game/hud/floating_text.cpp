/*
 * Runs one pop-up from creation to removal. Enabling it books its destruction and finds its label,
 * and SetText then fills that label in. CreateFloatingText relies on this order, as it
 * instantiates the template before it passes the text.
 */
#include "game/hud/floating_text.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/load_context.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/text.hpp"

namespace game {

void FloatingText::DeclareFields(engine::FieldTable<FloatingText>& t) {
    t.Field("anim", &FloatingText::anim);
    t.CheckedField("textScale", &FloatingText::textScale, [](const float& v, engine::LoadContext& ctx) {
        // Negating the range test also rejects NaN, for which both comparisons are false; 0.25 and
        // 4 themselves pass.
        if (!(v >= 0.25f && v <= 4.0f))
            ctx.Fail("textScale must be 0.25 to 4");
    });
    t.ReadOnly<std::string>("displayText", [](const FloatingText& f) {
        return f.displayText_ ? f.displayText_->text : std::string();
    });
}

void FloatingText::OnEnable() {
    engine::Animator* animator = anim.get();
    if (!animator) {
        // A template without an animator has no lifetime: remove the pop-up at the end of this frame
        // rather than leave it on the screen for good.
        engine::Log::Error("pop-up '" + gameObject()->name + "' has no animator; it is removed at once");
        gameObject()->scene().Destroy(gameObject(), 0.0f);
        displayText_ = gameObject()->GetComponentInChildren<engine::Text>();
        return;
    }
    // The clip length becomes the delay of the removal, so a longer clip keeps the pop-up longer
    // without a change here.
    const float length = animator->CurrentClipLength();
    gameObject()->scene().Destroy(gameObject(), length);
    displayText_ = animator->gameObject()->GetComponent<engine::Text>();
}

void FloatingText::SetText(const std::string& text, engine::Color color, int fontSize, float emphasis) {
    engine::Text* label = displayText_.get();
    if (!label)
        return;
    label->SetText(text);
    label->color = color;
    label->SetFontSize(fontSize);
    // The factors multiply: a textScale of 1.5 with an emphasis of 2 draws at 3. The result
    // replaces the label's scale, so repeated calls do not compound.
    const float scale = textScale * emphasis;
    label->transform().SetLocalScale({scale, scale, 1.0f});
}

}  // namespace game
