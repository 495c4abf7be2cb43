/*
 * Prices the boots for their label. Coins cost a base times the multiplier read from Manager,
 * which is why Update refreshes each frame, while diamonds cost a constant.
 */
#include "game/hud/shop_boots_display_price.hpp"

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "game/state/manager.hpp"

namespace game {

void ShopBootsDisplayPrice::DeclareFields(engine::FieldTable<ShopBootsDisplayPrice>& t) {
    t.Field("currency", &ShopBootsDisplayPrice::currency);
}

void ShopBootsDisplayPrice::Update() {
    Refresh();
}

bool ShopBootsDisplayPrice::Price(int32_t& price) const {
    const Manager& m = Manager::Instance();
    switch (currency) {
        case Currency::Coins:
            price = Manager::priceBootsCoins * m.BootsCoinPriceMultimpayer();
            return true;
        case Currency::Diamons:
            price = Manager::priceBootsDiamonds;
            return true;
    }
    // A currency outside both cases ends here, and the caller's price keeps its old value.
    return false;
}

}  // namespace game
