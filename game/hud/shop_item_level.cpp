/*
 * Builds an upgrade's level text from the Manager's current values and flashes the label when that
 * text changes. Start records the first text, and each Update compares against the last one
 * recorded.
 */
#include "game/hud/shop_item_level.hpp"

#include <cstdint>
#include <utility>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/load_context.hpp"
#include "game/i18n/texts.hpp"
#include "game/state/manager.hpp"

namespace game {

void ShopItemLevel::Start() {
    // The table must be set before CurrentText runs; otherwise shown_ would hold the bare number
    // and the first Update could take the formatted text for a change.
    texts_ = &Texts::ForDevice();
    shown_ = CurrentText();
}

void ShopItemLevel::Update() {
    CounterDisplay::Update();
    std::string now = CurrentText();
    // Comparing whole texts also catches the step from a number to MAX.
    if (now != shown_) {
        shown_ = std::move(now);
        Flash();
    }
}

std::string ShopItemLevel::CurrentText() const {
    const Manager& m = Manager::Instance();
    if (ShopItemAtBest(item, m))
        return "MAX";
    int32_t level = 0;
    switch (item) {
        case ShopItem::Backpack:
            // Integer division drops a remainder: if one purchase added 10 spaces, a capacity of
            // 25 would give level 2.
            level = m.BackpackCapacity() / Manager::buyBackpackSpace;
            break;
        case ShopItem::Boots:
            level = m.BootsMultiplayer();
            break;
        case ShopItem::Lamp:
            level = m.FogDestroyerSizeMultiplayer();
            break;
        case ShopItem::Miningpick:
            level = m.MiningPickMultiplayer();
            break;
        case ShopItem::Ladder:
        case ShopItem::Energy:
            break;
    }
    const std::string number = std::to_string(level);
    // Until Start has set the table, the plain number is returned.
    return texts_ ? texts_->Format("shop.level", number) : number;
}

void ShopItemLevel::DeclareFields(engine::FieldTable<ShopItemLevel>& t) {
    t.CheckedField("item", &ShopItemLevel::item, [](const ShopItem& v, engine::LoadContext& ctx) {
        if (v < ShopItem::Backpack || v > ShopItem::Miningpick)
            ctx.Fail(
                "item must be 1 (backpack), 2 (boots), 3 (lamp) or 4 (mining pick): ladders and energy have "
                "no level");
    });
}

}  // namespace game
