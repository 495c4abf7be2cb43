/*
 * Removes fog blocks that enter a square trigger whose side is twice the lamp level. Start copies
 * the stored level from the preferences into both the collider and the Manager. AddFogDestroySize
 * counts on from the Manager's value, so Start has to run first.
 */
#include "game/world/fow_destroyer.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/scene.hpp"
#include "game/state/manager.hpp"
#include "game/state/prefs_manager.hpp"

namespace game {

void FowDestroyer::Awake() {
    coll_ = gameObject()->GetComponent<engine::BoxCollider2D>();
}

void FowDestroyer::Start() {
    float side = 2.0f * static_cast<float>(PrefsManager::GetFogDestroyerSizeMultiplayer());
    float height = 2.0f * static_cast<float>(PrefsManager::GetFogDestroyerSizeMultiplayer());
    if (coll_)
        coll_->SetSize({side, height});
    Manager::Instance().SetFogDestroyerSizeMultiplayer(PrefsManager::GetFogDestroyerSizeMultiplayer());
}

void FowDestroyer::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject* fog = other.gameObject();
    if (!fog->CompareTag("FowBlock"))
        return;
    if (auto* anim = fog->GetComponent<engine::Animator>())
        anim->SetTrigger("FowDestroy");
    // The one-second delay leaves the object in place while the triggered animation plays.
    gameObject()->scene().Destroy(fog, 1.0f);
}

void FowDestroyer::AddFogDestroySize() {
    Manager& m = Manager::Instance();
    // Going from level 2 to 3 widens the square from 4 to 6 units.
    int32_t level = m.FogDestroyerSizeMultiplayer() + 1;
    m.SetFogDestroyerSizeMultiplayer(level);
    float side = 2.0f * static_cast<float>(level);
    if (coll_)
        coll_->SetSize({side, side});
}

void FowDestroyer::DeclareFields(engine::FieldTable<FowDestroyer>& t) {
    t.Operation("AddFogDestroySize", &FowDestroyer::AddFogDestroySize);
}

}  // namespace game
