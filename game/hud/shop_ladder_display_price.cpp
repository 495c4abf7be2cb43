/*
 * Prices a ladder for its label. Both prices are constants chosen by currency alone, so Start
 * refreshes the text once and no per-frame update is needed.
 */
#include "game/hud/shop_ladder_display_price.hpp"

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "game/state/manager.hpp"

namespace game {

void ShopLadderDisplayPrice::DeclareFields(engine::FieldTable<ShopLadderDisplayPrice>& t) {
    t.Field("currency", &ShopLadderDisplayPrice::currency);
}

void ShopLadderDisplayPrice::Start() {
    Refresh();
}

bool ShopLadderDisplayPrice::Price(int32_t& price) const {
    switch (currency) {
        case Currency::Coins:
            price = Manager::priceLadderCoins;
            return true;
        case Currency::Diamons:
            price = Manager::priceLadderDiamonds;
            return true;
    }
    // With a currency that matches neither case, price stays as the caller passed it.
    return false;
}

}  // namespace game
