/*
 * Holds the shop's price rules as free functions and the label that displays them. Awake finds the
 * Text, then either Start or Update calls Refresh, depending on whether the item's price can
 * change. Refresh picks the price by currency and writes it, or MAX for an item at its best. The
 * templated labels reuse all of this with the item fixed in their constructor.
 */
#include "game/hud/shop_price_label.hpp"

#include <string>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/load_context.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/text.hpp"
#include "game/state/manager.hpp"

namespace game {

namespace {
/// What a price label shows instead of a price once its item is at its best (the same in both
/// languages).
constexpr const char* kAtBest = "MAX";
}  // namespace

int32_t ShopCoinPrice(ShopItem item, const Manager& run) {
    switch (item) {
        case ShopItem::Ladder:
            return Manager::priceLadderCoins;
        case ShopItem::Backpack:
            return Manager::priceBackpackCoins * run.BackpackCoinPriceMultiplayer();
        case ShopItem::Boots:
            return Manager::priceBootsCoins * run.BootsCoinPriceMultimpayer();
        case ShopItem::Lamp:
            return Manager::priceLampCoins * run.LampCoinPriceMultiplayer();
        case ShopItem::Miningpick:
            return Manager::priceMiningpickTimeCoins * run.MiningPickCoinPriceMultiplayer();
        case ShopItem::Energy:
            return Manager::priceEnergy;
    }
    // Reached only by a value that is no enumerator, which then costs 0.
    return 0;
}

int32_t ShopDiamondPrice(ShopItem item) {
    switch (item) {
        case ShopItem::Ladder:
            return Manager::priceLadderDiamonds;
        case ShopItem::Backpack:
            return Manager::priceBackpackDiamonds;
        case ShopItem::Boots:
            return Manager::priceBootsDiamonds;
        case ShopItem::Lamp:
            return Manager::priceLampDiamonds;
        case ShopItem::Miningpick:
            return Manager::priceMiningpickTimeDiamonds;
        case ShopItem::Energy:
            return Manager::priceEnergy;
    }
    return 0;
}

bool ShopItemAtBest(ShopItem item, const Manager& run) {
    // The item is tested first, so the pick's multiplier is read for the mining pick alone.
    return item == ShopItem::Miningpick && Manager::MiningPickAtBest(run.MiningPickMultiplayer());
}

bool ShopPriceChanges(ShopItem item) {
    // Must agree with ShopCoinPrice: an item whose price gains a multiplier there has to return
    // true here, or its label would keep the price written at start.
    return item != ShopItem::Ladder && item != ShopItem::Energy;
}

void ShopPriceLabel::Awake() {
    text_ = GetComponent<engine::Text>();
    if (!text_)
        engine::Log::Error("price label '" + gameObject()->name + "' (" + TypeName() +
                           ") has no Text on its object; it shows nothing");
}

void ShopPriceLabel::Start() {
    // Start and Update test opposite conditions, so each item is refreshed by exactly one of them.
    if (!ShopPriceChanges(item))
        Refresh();
}

void ShopPriceLabel::Update() {
    if (ShopPriceChanges(item))
        Refresh();
}

void ShopPriceLabel::Refresh() {
    int32_t price = 0;
    switch (currency) {
        case Currency::Coins:
            price = ShopCoinPrice(item, Manager::Instance());
            break;
        case Currency::Diamons:
            price = ShopDiamondPrice(item);
            break;
        default:
            // Leaving before the write keeps whatever text the label already has.
            return;
    }
    // MAX replaces the price in either currency; the price worked out above is then unused.
    if (engine::Text* t = text_.get())
        t->SetText(ShopItemAtBest(item, Manager::Instance()) ? std::string(kAtBest) : std::to_string(price));
}

void ShopPriceLabel::DeclareFields(engine::FieldTable<ShopPriceLabel>& t) {
    // The range test relies on the enumerators running from 0 to 5 without a gap, with Ladder
    // first and Energy last.
    t.CheckedField("item", &ShopPriceLabel::item, [](const ShopItem& v, engine::LoadContext& ctx) {
         if (v < ShopItem::Ladder || v > ShopItem::Energy)
             ctx.Fail(
                 "item must be 0 (ladder), 1 (backpack), 2 (boots), 3 (lamp), "
                 "4 (mining pick) or 5 (energy)");
     }).Field("currency", &ShopPriceLabel::currency);
}

template <ShopItem kItem>
void ShopItemPriceLabel<kItem>::DeclareFields(engine::FieldTable<ShopItemPriceLabel>& t) {
    // The item is not registered as a field here, so this table offers no way to override the one
    // set by the constructor.
    t.Field("currency", &ShopItemPriceLabel::currency);
}

// The header declares these instantiations extern and the body of DeclareFields is visible only
// here, so each item needs its line in both places; without it, uses of that label's DeclareFields
// would fail to link.
template class ShopItemPriceLabel<ShopItem::Ladder>;
template class ShopItemPriceLabel<ShopItem::Backpack>;
template class ShopItemPriceLabel<ShopItem::Boots>;
template class ShopItemPriceLabel<ShopItem::Lamp>;
template class ShopItemPriceLabel<ShopItem::Miningpick>;
template class ShopItemPriceLabel<ShopItem::Energy>;

}  // namespace game
