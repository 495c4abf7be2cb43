/*
 * Builds the shop texts that carry a number: each Compose turns a Manager constant into text and
 * lets TextTable::Format put it in place of "{0}".
 */
#include "game/i18n/shop_composed_labels.hpp"

#include "game/state/manager.hpp"

namespace game {

std::string ButyOpis::Compose(const TextTable& texts) const {
    // The constant is a fraction, so it is scaled to percent first: 0.1 becomes 10.
    const float percent = Manager::buyBootsExtraSpeed * 100.0f;  // single precision: exactly 10
    return texts.Format("shop.bootsPage", ShortNumber(percent));
}

std::string MiningpickOpis::Compose(const TextTable& texts) const {
    const float percent = Manager::buyExtraMiningTime * 100.0f;
    return texts.Format("shop.pickPage", ShortNumber(percent));
}

std::string LadderBuyCoinsDesc::Compose(const TextTable& texts) const {
    return texts.Format("shop.ladderPack", std::to_string(Manager::buyCountLadder));
}

std::string LampOpis::Compose(const TextTable& texts) const {
    return texts.Format("shop.lampPage", std::to_string(Manager::buyLampExtraView));
}

}  // namespace game
