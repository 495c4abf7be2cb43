/*
 * Prices the lamp for its label. In coins it is a base times Manager's multiplier, so Update
 * refreshes each frame to show a raised price; in diamonds it is constant.
 */
#include "game/hud/shop_lamp_display_price.hpp"

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "game/state/manager.hpp"

namespace game {

void ShopLampDisplayPrice::DeclareFields(engine::FieldTable<ShopLampDisplayPrice>& t) {
    t.Field("currency", &ShopLampDisplayPrice::currency);
}

void ShopLampDisplayPrice::Update() {
    Refresh();
}

bool ShopLampDisplayPrice::Price(int32_t& price) const {
    const Manager& m = Manager::Instance();
    switch (currency) {
        case Currency::Coins:
            price = Manager::priceLampCoins * m.LampCoinPriceMultiplayer();
            return true;
        case Currency::Diamons:
            price = Manager::priceLampDiamonds;
            return true;
    }
    // Only a currency outside the two cases gets here, leaving price unwritten.
    return false;
}

}  // namespace game
