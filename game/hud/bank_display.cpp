#include "game/hud/bank_display.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/field_table.hpp"
#include "game/state/manager.hpp"

namespace game {

void BankDisplay::DeclareFields(engine::FieldTable<BankDisplay>& t) {
    t.Operation("ChangeBankValueAndDisplay", &BankDisplay::ChangeBankValueAndDisplay);
}

std::string BankDisplay::CurrentText() const {
    return std::to_string(Manager::Instance().Bank());
}

void BankDisplay::ChangeBankValueAndDisplay(int32_t removeCoinsCount) {
    StartCoroutine(ChangeBankValueAndDisplayIE(removeCoinsCount));
}

engine::Coroutine BankDisplay::ChangeBankValueAndDisplayIE(int32_t removeCoinsCount) {
    // Worked out in 64 bits and held to the int32 range, so an absurd count cannot overflow.
    const int64_t target = static_cast<int64_t>(Manager::Instance().Bank()) - removeCoinsCount;
    const int32_t newBalance = static_cast<int32_t>(std::clamp<int64_t>(
        target, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    while (Manager::Instance().Bank() > newBalance) {
        Manager::Instance().RemoveBank(1);
        co_await engine::WaitForSeconds{0.01f};
    }
}

}  // namespace game
