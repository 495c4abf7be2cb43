#include "game/hud/bank_display.hpp"

#include <string>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "game/state/manager.hpp"

namespace game {

namespace {
/// The coins one deduction has still to take, counted in the promised total until it ends.
class Promise {
  public:
    Promise(std::shared_ptr<int32_t> total, int32_t count) : total_(std::move(total)), left_(count) {
        *total_ += left_;
    }
    Promise(const Promise&) = delete;
    Promise& operator=(const Promise&) = delete;
    ~Promise() { *total_ -= left_; }
    int32_t left() const { return left_; }
    void TakeOne() {
        --left_;
        --*total_;
    }

  private:
    std::shared_ptr<int32_t> total_;
    int32_t left_;
};
}  // namespace

void BankDisplay::DeclareFields(engine::FieldTable<BankDisplay>& t) {
    t.Operation("ChangeBankValueAndDisplay", &BankDisplay::ChangeBankValueAndDisplay)
        .ReadOnly<int32_t>("promisedCoins", [](const BankDisplay& b) { return b.PromisedCoins(); });
}

std::string BankDisplay::CurrentText() const {
    return std::to_string(Manager::Instance().Bank());
}

void BankDisplay::ChangeBankValueAndDisplay(int32_t removeCoinsCount) {
    StartCoroutine(ChangeBankValueAndDisplayIE(removeCoinsCount));
}

engine::Coroutine BankDisplay::ChangeBankValueAndDisplayIE(int32_t removeCoinsCount) {
    // Counting the coins taken rather than aiming at a balance fixed at the start: two payments that
    // overlap each take their full price, and coins credited meanwhile are never taken back.
    Promise promise(promised_, removeCoinsCount > 0 ? removeCoinsCount : 0);
    while (promise.left() > 0 && Manager::Instance().Bank() > 0) {
        Manager::Instance().RemoveBank(1);
        promise.TakeOne();
        co_await engine::WaitForSeconds{0.01f};
    }
}

}  // namespace game
