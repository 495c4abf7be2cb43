/*
 * Words the ticket price less the bank balance through the table fetched in Start; without a table
 * the bare number is shown.
 */
#include "game/hud/coins_missing.hpp"

#include <algorithm>
#include <cstdint>

#include "game/i18n/texts.hpp"
#include "game/state/manager.hpp"

namespace game {

void CoinsMissing::Start() {
    texts_ = &Texts::ForDevice();
}

std::string CoinsMissing::CurrentText() const {
    const Manager& m = Manager::Instance();
    // Widened before subtracting, so the difference cannot overflow.
    const int64_t missing = static_cast<int64_t>(m.TicketPrice()) - m.Bank();
    const std::string count = std::to_string(std::max<int64_t>(missing, 0));
    return texts_ ? texts_->Format("carriage.coinsMissing", count) : count;
}

}  // namespace game
