/*
 * Draws one level select button from the stored progress and explains a closed mine on request.
 * Awake finds the parts that Start colours, and Start fixes the lock state that ShowHowToOpen
 * reads later, so progress stored afterwards does not change a button already set up. Several
 * buttons may write to the same message text, which is why a delayed hide checks whose words it
 * still shows.
 */
#include "game/frontend/start_mine_button.hpp"

#include <string>

#include "engine/core/content_library.hpp"
#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/run_context.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/i18n/texts.hpp"
#include "game/state/prefs_manager.hpp"

namespace game {

void StartMineButton::DeclareFields(engine::FieldTable<StartMineButton>& t) {
    t.Field("LevelNumber", &StartMineButton::LevelNumber)
        .Field("star1", &StartMineButton::star1, true)
        .Field("star2", &StartMineButton::star2, true)
        .Field("star3", &StartMineButton::star3, true)
        .Field("activeColor", &StartMineButton::activeColor)
        .Field("inactiveColor", &StartMineButton::inactiveColor)
        .Field("inactiveStarColor", &StartMineButton::inactiveStarColor)
        .Field("padlock", &StartMineButton::padlock)
        .Field("lockedMessage", &StartMineButton::lockedMessage)
        .RangedField("messageSeconds", &StartMineButton::messageSeconds, 0.5f, 60.0f)
        .ReadOnly<int32_t>("isThisLevelUnlocked",
                           [](const StartMineButton& b) { return b.isThisLevelUnlocked; })
        .Operation("ShowHowToOpen", &StartMineButton::ShowHowToOpen);
}

void StartMineButton::Awake() {
    // Either lookup may find nothing, so Start tests both pointers before using them.
    levelNo_ = gameObject()->GetComponentInChildren<engine::Text>();
    backImage_ = gameObject()->GetComponent<engine::Image>();
}

void StartMineButton::Start() {
    // Only mines that have a scene are offered.
    if (!engine::RunContext::Current().content().SceneExists("01_mine" + std::to_string(LevelNumber))) {
        gameObject()->SetActive(false);
        return;
    }

    // The number and stars take their dim look first; the steps below only brighten what is open
    // or earned.
    if (levelNo_) {
        levelNo_->SetText(std::to_string(LevelNumber));
        levelNo_->SetColor(inactiveColor);
    }
    for (engine::Ref<engine::Image>* star : {&star1, &star2, &star3})
        if (engine::Image* img = star->get())
            img->color = inactiveStarColor;

    // Mine 1 is open whatever is stored, so a new player has somewhere to begin.
    isThisLevelUnlocked = LevelNumber == 1 ? 1 : PrefsManager::GetLevelUnlocked(LevelNumber);
    if (engine::GameObject* lock = padlock.get())
        lock->SetActive(isThisLevelUnlocked <= 0);
    if (isThisLevelUnlocked > 0) {
        if (backImage_)
            backImage_->color = activeColor;
        if (levelNo_)
            levelNo_->SetColor(activeColor);
    } else {
        // A closed mine's button takes no taps and shows no press feedback.
        if (auto* button = gameObject()->GetComponent<engine::Button>())
            button->interactable = false;
        if (backImage_)
            backImage_->color = inactiveColor;
    }

    // Stars show for closed mines too.
    int32_t stars = PrefsManager::GetLevelStars(LevelNumber);
    engine::Ref<engine::Image>* earned[3] = {&star1, &star2, &star3};
    // With 2 stars stored, i = 0 and i = 1 pass and i = 2 fails, so star1 and star2 light up. Zero
    // lights none, and a value above 3 lights all three.
    for (int32_t i = 0; i < 3; ++i)
        if (stars >= i + 1)
            if (engine::Image* img = earned[i]->get())
                img->color = activeColor;
}

void StartMineButton::ShowHowToOpen() {
    engine::Text* message = lockedMessage.get();
    if (!message || unlocked())
        return;
    // Paying the carriage of a mine opens the next one.
    const std::string text = Texts::ForDevice().Format("levels.locked", std::to_string(LevelNumber - 1));
    message->SetText(text);
    message->gameObject()->SetActive(true);
    // A second tap on the same padlock writes the same text, which the check in HideMessageLater
    // cannot tell from the first. Without this stop, the earlier wait would hide the message too
    // soon.
    StopAllCoroutines();
    StartCoroutine(HideMessageLater(text));
}

// The text is taken by value so that the coroutine keeps its own copy through the wait; a
// reference to the caller's local string would dangle by then.
engine::Coroutine StartMineButton::HideMessageLater(std::string shown) {
    co_await engine::WaitForSeconds{messageSeconds};
    // Another padlock's tap since then owns the message, and hides it in its own time.
    if (engine::Text* message = lockedMessage.get(); message && message->text == shown)
        message->gameObject()->SetActive(false);
}

}  // namespace game
