/*
 * Prices the energy refill for its label. The price is a constant that needs no Manager instance,
 * so a single refresh in Start is enough.
 */
#include "game/hud/shop_energy_display_price.hpp"

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "game/state/manager.hpp"

namespace game {

void ShopEnergyDisplayPrice::DeclareFields(engine::FieldTable<ShopEnergyDisplayPrice>& t) {
    t.Field("currency", &ShopEnergyDisplayPrice::currency);
}

void ShopEnergyDisplayPrice::Start() {
    Refresh();
}

bool ShopEnergyDisplayPrice::Price(int32_t& price) const {
    switch (currency) {
        case Currency::Coins:
            price = Manager::priceEnergy;
            return true;
        // Diamonds give the same number as coins, since both cases read priceEnergy.
        case Currency::Diamons:
            price = Manager::priceEnergy;
            return true;
    }
    return false;
}

}  // namespace game
