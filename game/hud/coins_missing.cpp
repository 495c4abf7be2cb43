#include "game/hud/coins_missing.hpp"

#include <algorithm>
#include <cstdint>

#include "game/i18n/language_detect.hpp"
#include "game/state/manager.hpp"

namespace game {

void CoinsMissing::Start() {
    const bool pl = LanguageDetect::IsPolish(LanguageDetect::GetLanguage());
    caption_ = pl ? "Brakuje jeszcze: " : "Still missing: ";
}

std::string CoinsMissing::CurrentText() const {
    const Manager& m = Manager::Instance();
    const int64_t missing = static_cast<int64_t>(m.TicketPrice()) - m.Bank();
    return caption_ + std::to_string(std::max<int64_t>(missing, 0));
}

}  // namespace game
