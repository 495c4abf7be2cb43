#pragma once
#include <cstdint>

#include "engine/core/field_table_fwd.hpp"
#include "game/hud/shop_price_label.hpp"

namespace game {

/// Shows the price of an energy refill in coins or in diamonds, written once, when the label starts.
class ShopEnergyDisplayPrice : public ShopPriceLabel {
  public:
    enum class Currency : int32_t { Coins = 0, Diamons = 1 };
    /// Which of the two prices this label shows (set in the scene).
    Currency currency = Currency::Coins;

    void Start() override;

    static void DeclareFields(engine::FieldTable<ShopEnergyDisplayPrice>& t);

  protected:
    bool Price(int32_t& price) const override;
};

}  // namespace game
