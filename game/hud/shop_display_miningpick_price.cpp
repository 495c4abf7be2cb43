/*
 * Prices the mining pick for its label. The coin price scales a base by Manager's current
 * multiplier, so Update refreshes each frame to follow it; the diamond price does not depend on
 * the run.
 */
#include "game/hud/shop_display_miningpick_price.hpp"

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "game/state/manager.hpp"

namespace game {

void ShopDisplayMiningpickPrice::DeclareFields(engine::FieldTable<ShopDisplayMiningpickPrice>& t) {
    t.Field("currency", &ShopDisplayMiningpickPrice::currency);
}

void ShopDisplayMiningpickPrice::Update() {
    Refresh();
}

bool ShopDisplayMiningpickPrice::Price(int32_t& price) const {
    const Manager& m = Manager::Instance();
    switch (currency) {
        case Currency::Coins:
            price = Manager::priceMiningpickTimeCoins * m.MiningPickCoinPriceMultiplayer();
            return true;
        case Currency::Diamons:
            price = Manager::priceMiningpickTimeDiamonds;
            return true;
    }
    // False tells the caller that currency matched neither case and price was not set.
    return false;
}

}  // namespace game
