/*
 * Fills the ending panel from stored stars and then shows it. Show counts the mines by probing for
 * their scenes, walks the numbered rows to hide or fill them while adding up the stars, and writes
 * the total and title last. Objects are found by name, so the row names in the scene must match
 * the ones built here.
 */
#include "game/town/game_ending.hpp"

#include <algorithm>
#include <string>

#include "engine/core/content_library.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/run_context.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/i18n/texts.hpp"
#include "game/state/prefs_manager.hpp"

namespace game {
namespace {

constexpr const char* kStarEarned = "star_full";
constexpr const char* kStarMissed = "star_empty";

/// The first object called `name` at or under `root`, shown or not.
engine::GameObject* FindUnder(engine::GameObject& root, const std::string& name) {
    // The whole name must match, so a search for "EndingMine1" does not stop at "EndingMine10" or
    // at "EndingMine1Label".
    if (root.name == name)
        return &root;
    for (engine::GameObject* child : root.transform().children())
        if (engine::GameObject* found = FindUnder(*child, name))
            return found;
    return nullptr;
}

void Write(engine::GameObject* go, const std::string& text) {
    if (go)
        if (auto* t = go->GetComponent<engine::Text>())
            t->SetText(text);
}

}  // namespace

void GameEnding::Show() {
    const TextTable& texts = Texts::ForDevice();
    const engine::ContentLibrary& content = engine::RunContext::Current().content();
    mines_ = 0;
    // With scenes 1 to 3 present and 4 absent, mines_ ends at 3.
    while (content.SceneExists("01_mine" + std::to_string(mines_ + 1)))
        ++mines_;
    total_ = 0;
    engine::GameObject& panel = *gameObject();
    // Runs until a row number is absent from the panel rather than up to mines_, so that surplus
    // rows are reached and hidden. Only mines with a row add to total_.
    for (int32_t n = 1;; ++n) {
        std::string row = "EndingMine" + std::to_string(n);
        engine::GameObject* rowObject = FindUnder(panel, row);
        if (!rowObject)
            break;
        bool shipped = n <= mines_;
        rowObject->SetActive(shipped);
        if (!shipped)
            continue;
        // A stored count outside 0..3 (an edited save) shows as what it can be.
        int32_t stars = std::clamp(PrefsManager::GetLevelStars(n), 0, 3);
        total_ += stars;
        Write(FindUnder(*rowObject, row + "Label"), texts.Format("ending.mine", std::to_string(n)));
        // With 2 stars, images 1 and 2 become full and image 3 empty.
        for (int32_t k = 1; k <= 3; ++k)
            if (engine::GameObject* star = FindUnder(*rowObject, row + "Star" + std::to_string(k)))
                if (auto* image = star->GetComponent<engine::Image>())
                    image->SetSprite(k <= stars ? kStarEarned : kStarMissed);
    }
    // Four mines with 7 stars between them give "7 / 12".
    std::string count = std::to_string(total_) + " / " + std::to_string(3 * mines_);
    Write(FindUnder(panel, "EndingTotal"), texts.Format("ending.total", count));
    Write(FindUnder(panel, "EndingTitle"), texts.Get("ending.title"));
    panel.SetActive(true);
}

void GameEnding::DeclareFields(engine::FieldTable<GameEnding>& t) {
    t.ReadOnly<int32_t>("mines", [](const GameEnding& e) {
         return e.mines_;
     }).ReadOnly<int32_t>("totalStars", [](const GameEnding& e) { return e.total_; });
}

}  // namespace game
