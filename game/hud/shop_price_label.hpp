#pragma once
#include <cstdint>

#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Text;
}

namespace game {

class Manager;

/// The goods of the shop, as its price labels and its purchases name them.
enum class ShopItem : int32_t { Ladder = 0, Backpack = 1, Boots = 2, Lamp = 3, Miningpick = 4, Energy = 5 };

/// What `item` costs now in coins: the coin prices of backpack, boots, lamp and mining pick grow with
/// every coin purchase of this mine.
int32_t ShopCoinPrice(ShopItem item, const Manager& run);
/// What `item` costs in diamonds (energy, sold for coins only, shows its coin price).
int32_t ShopDiamondPrice(ShopItem item);
/// Whether `item` is at its best already, so that one more is not sold: only the mining pick has a
/// best level (its digging time has a floor).
bool ShopItemAtBest(ShopItem item, const Manager& run);
/// The ladder and energy prices never change, so their labels are written once; the others follow
/// their price every frame.
bool ShopPriceChanges(ShopItem item);

/// A label on a shop page showing one item's price in coins or in diamonds, or "MAX" once the item is
/// at its best. It finds the text label on its own object when created; the fixed prices are written
/// when it starts, the growing ones every frame while it is shown.
class ShopPriceLabel : public engine::Behaviour {
  public:
    enum class Currency : int32_t { Coins = 0, Diamons = 1 };
    /// Which item's price the label shows (set in the scene).
    ShopItem item = ShopItem::Ladder;
    /// Which of the two prices it shows (set in the scene); any other value leaves the scene's text.
    Currency currency = Currency::Coins;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void DeclareFields(engine::FieldTable<ShopPriceLabel>& t);

  private:
    void Refresh();

    engine::Ref<engine::Text> text_;
};

/// A price label whose item is fixed by its type, so that a scene names only the currency.
template <ShopItem kItem>
class ShopItemPriceLabel : public ShopPriceLabel {
  public:
    ShopItemPriceLabel() { item = kItem; }
    static void DeclareFields(engine::FieldTable<ShopItemPriceLabel>& t);
};

using ShopLadderDisplayPrice = ShopItemPriceLabel<ShopItem::Ladder>;
using ShopBackpackDisplayPrice = ShopItemPriceLabel<ShopItem::Backpack>;
using ShopBootsDisplayPrice = ShopItemPriceLabel<ShopItem::Boots>;
using ShopLampDisplayPrice = ShopItemPriceLabel<ShopItem::Lamp>;
using ShopDisplayMiningpickPrice = ShopItemPriceLabel<ShopItem::Miningpick>;
using ShopEnergyDisplayPrice = ShopItemPriceLabel<ShopItem::Energy>;

extern template class ShopItemPriceLabel<ShopItem::Ladder>;
extern template class ShopItemPriceLabel<ShopItem::Backpack>;
extern template class ShopItemPriceLabel<ShopItem::Boots>;
extern template class ShopItemPriceLabel<ShopItem::Lamp>;
extern template class ShopItemPriceLabel<ShopItem::Miningpick>;
extern template class ShopItemPriceLabel<ShopItem::Energy>;

}  // namespace game
