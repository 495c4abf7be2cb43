/*
 * Looks up the saved mine once at start and keeps its number and scene name; a later press uses
 * that stored scene name and does not ask for the save again.
 */
#include "game/frontend/continue_mine_button.hpp"

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/ui/text.hpp"
#include "game/gameplay/mine_keeper.hpp"
#include "game/i18n/texts.hpp"

namespace game {

void ContinueMineButton::DeclareFields(engine::FieldTable<ContinueMineButton>& t) {
    t.Field("label", &ContinueMineButton::label, true)
        .ReadOnly<int32_t>("mine", [](const ContinueMineButton& b) { return b.mine_; })
        .Operation("ContinueMine", &ContinueMineButton::ContinueMine);
}

void ContinueMineButton::Start() {
    std::optional<MineSave> saved = MineKeeper::Current().SavedMine();
    // Without a save scene_ stays empty as well, which makes ContinueMine do nothing even if it is
    // called on the hidden button.
    if (!saved) {
        mine_ = 0;
        gameObject()->SetActive(false);
        return;
    }
    mine_ = saved->mine;
    scene_ = saved->scene;
    if (engine::Text* t = label.get())
        t->SetText(Texts::ForDevice().Format("menu.continueMine", std::to_string(mine_)));
}

void ContinueMineButton::ContinueMine() {
    if (scene_.empty())
        return;
    // The request comes before the load, so the keeper already has it when the mine's scene comes
    // up.
    MineKeeper::Current().RequestContinue();
    engine::SceneManager::LoadScene(scene_);
}

}  // namespace game
