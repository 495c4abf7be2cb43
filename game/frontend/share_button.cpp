/*
 * Offers the game to the player's other apps, and raises a floating pop-up when the text went to
 * the clipboard instead. Start has to hand the canvas to FloatingTextController before Share asks
 * that controller for a pop-up. The language is looked up on each call, so nothing about the text
 * is kept between taps.
 */
#include "game/frontend/share_button.hpp"

#include <string>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/share_text.hpp"
#include "game/frontend/share_message.hpp"
#include "game/hud/floating_text_controller.hpp"
#include "game/i18n/language_detect.hpp"
#include "game/i18n/texts.hpp"

namespace game {
namespace {
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr int kMessageSize = 20;
}  // namespace

void ShareButton::DeclareFields(engine::FieldTable<ShareButton>& t) {
    t.Field("canvas", &ShareButton::canvas, true)
        .Field("popupAnchor", &ShareButton::popupAnchor, true)
        .Operation("Share", &ShareButton::Share);
}

void ShareButton::Start() {
    FloatingTextController::Initialize(canvas.get());
}

void ShareButton::Share() {
    const TextTable& texts = Texts::ForDevice(LanguageDetect::GetLanguage());
    const engine::platform::ShareOutcome outcome =
        engine::platform::ShareText(kShareChooserTitle, ShareMessage(texts));
    // With only the clipboard filled, the player would see no effect of the tap, so this outcome
    // alone gets a pop-up.
    if (outcome == engine::platform::ShareOutcome::kCopiedToClipboard)
        FloatingTextController::CreateFloatingText(texts.Get("share.copiedToClipboard"), popupAnchor.get(),
                                                   kGreen, kMessageSize);
}

}  // namespace game
