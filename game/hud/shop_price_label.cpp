#include "game/hud/shop_price_label.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/text.hpp"

namespace game {

void ShopPriceLabel::Awake() {
    text_ = GetComponent<engine::Text>();
    if (!text_)
        engine::Log::Error("price label '" + gameObject()->name + "' (" + TypeName() +
                           ") has no Text on its object; it shows nothing");
}

void ShopPriceLabel::Refresh() {
    int32_t price = 0;
    if (!Price(price))
        return;
    if (engine::Text* t = text_.get())
        t->SetText(std::to_string(price));
}

}  // namespace game
