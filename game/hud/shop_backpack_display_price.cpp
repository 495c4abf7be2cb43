/*
 * Prices the backpack for its label. The coin price is a base times a multiplier that Manager
 * holds, so Update refreshes it each frame; the diamond price is a constant.
 */
#include "game/hud/shop_backpack_display_price.hpp"

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "game/state/manager.hpp"

namespace game {

void ShopBackpackDisplayPrice::DeclareFields(engine::FieldTable<ShopBackpackDisplayPrice>& t) {
    t.Field("currency", &ShopBackpackDisplayPrice::currency);
}

void ShopBackpackDisplayPrice::Update() {
    Refresh();
}

bool ShopBackpackDisplayPrice::Price(int32_t& price) const {
    const Manager& m = Manager::Instance();
    switch (currency) {
        case Currency::Coins:
            price = Manager::priceBackpackCoins * m.BackpackCoinPriceMultiplayer();
            return true;
        case Currency::Diamons:
            price = Manager::priceBackpackDiamonds;
            return true;
    }
    // Reached only when currency is neither enumerator; price is then left unwritten.
    return false;
}

}  // namespace game
