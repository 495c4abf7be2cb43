#pragma once
#include <string>

#include "engine/core/field_table_fwd.hpp"
#include "game/hud/counter_display.hpp"
#include "game/hud/shop_price_label.hpp"

namespace game {

class TextTable;

/// The level of one upgrade on its tile of the shop's main page ("Lv. 2", Polish "Poz. 2"), or "MAX" once
/// it is at its best; it flashes when the level changes, which only a purchase does. Ladders and
/// energy are used up, not levelled, and have no level label.
class ShopItemLevel : public CounterDisplay {
  public:
    /// Which upgrade the label shows (set in the scene): backpack, boots, lamp or mining pick.
    ShopItem item = ShopItem::Backpack;

    void Start() override;
    void Update() override;

    static void DeclareFields(engine::FieldTable<ShopItemLevel>& t);

  protected:
    std::string CurrentText() const override;

  private:
    const TextTable* texts_ = nullptr;
    std::string shown_;
};

}  // namespace game
