/*
 * Ends a mine at the carriage, with the level clock in the gameplay manager deciding both how well
 * and whether in time. Start notes the clock's full value; OpenWoz compares the bank with the
 * ticket price and, when it is covered or already paid, marks the mine ready, unlocks the next one
 * and rates the time left against that noted value. Update watches the same clock and the same
 * ready mark, and drives the carriage away once the time is gone. The window's buttons lead either
 * back into the mine or on to the next scene.
 */
#include "game/town/woz.hpp"

#include <algorithm>
#include <string>

#include "engine/core/content_library.hpp"
#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/load_context.hpp"
#include "engine/core/run_context.hpp"
#include "engine/core/time.hpp"
#include "engine/runtime/engine.hpp"
#include "game/gameplay/gameplay_manager.hpp"
#include "game/gameplay/player.hpp"
#include "game/state/manager.hpp"
#include "game/state/prefs_manager.hpp"

namespace game {

namespace {
constexpr float kStarInterval = 0.5f;
constexpr const char* kShowStar = "ShowStar";
}  // namespace

void Woz::Start() {
    // The star limits in OpenWoz are fractions of this value, so it has to be read before the
    // clock has run down.
    startTime_ = gameplayManager_->czasPlanszaSek;
    Show(wozShopWindow, false);
    Show(showPriceWindow, false);
    Show(nextMineWindow, false);
    if (ending)
        ending->gameObject()->SetActive(false);
}

void Woz::Update() {
    // The time-up window says the carriage has just left: a paid ticket stops the clock, so only an
    // unfinished mine gets here.
    const GameplayManager& gm = *gameplayManager_;
    // The last test ends the drive for good; with a leaveDistance of 0 it holds from the start and
    // the carriage never moves.
    if (gm.isNextMineReady || gm.czasPlanszaSek > 0.0f || leftBy_ >= leaveDistance)
        return;
    float dt = engine::Time::deltaTime();
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (!(dt > 0.0f))
        return;
    engine::Vector3 at = transform().position();
    // leavingFor_ is 0 only before the first moving frame, so the standing place is taken once and
    // later positions are measured from it.
    if (leavingFor_ == 0.0f)
        standX_ = at.x;
    leavingFor_ += dt;
    // Speed grows evenly over the first second: with leaveSpeed 5 it is 2.5 after half a second
    // and stays at 5 from one second on.
    float speed = leaveSpeed * std::min(1.0f, leavingFor_);
    // The cap makes the last step land exactly on leaveDistance, which is what the test at the top
    // waits for.
    leftBy_ = std::min(leftBy_ + speed * dt, leaveDistance);
    transform().SetPosition({standX_ + leftBy_, at.y, at.z});
}

void Woz::OpenWoz() {
    if (!MinerFree())
        return;
    HoldMiner();
    Show(wozShopWindow, true);
    const Manager& m = Manager::Instance();
    GameplayManager& level = *gameplayManager_;
    // A paid ticket stays paid for the rest of the mine: coins spent in the shop afterwards do not take
    // the ride away again.
    if (!level.isNextMineReady && m.Bank() < m.TicketPrice()) {
        // The miner stays held while the price is shown; BackToMineButton is what releases him.
        Show(nextMineWindow, false);
        Show(showPriceWindow, true);
        return;
    }
    Show(nextMineWindow, true);
    Show(showPriceWindow, false);

    // This mark lets later openings skip the bank check and keeps Update from driving the carriage
    // off.
    level.isNextMineReady = true;
    PrefsManager::UnlockLevel(level.nrPoziomu + 1);
    // Single precision throughout: with 300 s, 0.4f * 300 is exactly 120.
    float t = level.czasPlanszaSek;
    // The limits are tried from three stars down, so the first one reached decides; below the
    // one-star limit nothing is stored or shown.
    if (t >= startTime_ * Manager::threeStartPercent) {
        PrefsManager::SetLevelStars(level.nrPoziomu, 3);
        StartCoroutine(Show3Stars());
    } else if (t >= startTime_ * Manager::twoStarPercent) {
        PrefsManager::SetLevelStars(level.nrPoziomu, 2);
        StartCoroutine(Show2Stars());
    } else if (t >= startTime_ * Manager::oneStarPercent) {
        PrefsManager::SetLevelStars(level.nrPoziomu, 1);
        Show1Star();
    }
}

// The second star follows the first by 0.5 s and the third comes 1 s after the first.
engine::Coroutine Woz::Show3Stars() {
    Fire(star1, kShowStar);
    co_await engine::WaitForSeconds{kStarInterval};
    Fire(star2, kShowStar);
    co_await engine::WaitForSeconds{kStarInterval};
    Fire(star3, kShowStar);
}

engine::Coroutine Woz::Show2Stars() {
    Fire(star1, kShowStar);
    co_await engine::WaitForSeconds{kStarInterval};
    Fire(star2, kShowStar);
}

void Woz::Show1Star() {
    Fire(star1, kShowStar);
}

void Woz::BackToMineButton() {
    // Undoes the hold taken in OpenWoz; isNextMineReady is left alone.
    ForgetDestination();
    ReleaseMiner();
    Show(wozShopWindow, false);
}

void Woz::GoToNextMine() {
    int32_t n = gameplayManager_->nrPoziomu;
    if (n < 1)
        return;
    // Widened to 64 bits so that adding 1 cannot overflow; mine 3 leads to "01_mine4".
    std::string next = "01_mine" + std::to_string(static_cast<int64_t>(n) + 1);
    // After the last mine there is no ride on: the window shows the stars of the whole game instead.
    if (ending && !engine::RunContext::Current().content().SceneExists(next)) {
        Show(nextMineWindow, false);
        Show(showPriceWindow, false);
        ending->Show();
        return;
    }
    // Without an ending set, the scene is requested with no check here that it exists.
    engine::SceneManager::LoadScene(next);
}

void Woz::DeclareFields(engine::FieldTable<Woz>& t) {
    t.Field("gameplayManager", &Woz::gameplayManager_, true)
        .Field("player", &Woz::player_, true)
        .Field("wozLayer", &Woz::wozLayer)
        .Field("wozShopWindow", &Woz::wozShopWindow, true)
        .Field("showPriceWindow", &Woz::showPriceWindow, true)
        .Field("nextMineWindow", &Woz::nextMineWindow, true)
        .Field("star1", &Woz::star1, true)
        .Field("star2", &Woz::star2, true)
        .Field("star3", &Woz::star3, true)
        .Field("ending", &Woz::ending)
        .CheckedField("leaveSpeed", &Woz::leaveSpeed,
                      [](const float& v, engine::LoadContext& ctx) {
                          // The negated range also refuses NaN, which a plain "below 0 or above
                          // 1000" test would let through.
                          if (!(v >= 0.0f && v <= 1000.0f))
                              ctx.Fail("leaveSpeed must be 0 to 1000 units a second");
                      })
        .CheckedField("leaveDistance", &Woz::leaveDistance,
                      [](const float& v, engine::LoadContext& ctx) {
                          if (!(v >= 0.0f && v <= 10000.0f))
                              ctx.Fail("leaveDistance must be 0 to 10000 units");
                      })
        .ReadOnly<float>("startTime", [](const Woz& w) { return w.startTime_; })
        .ReadOnly<float>("leftBy", [](const Woz& w) { return w.leftBy_; })
        .Operation("OpenWoz", &Woz::OpenWoz)
        .Operation("BackToMineButton", &Woz::BackToMineButton)
        .Operation("GoToNextMine", &Woz::GoToNextMine);
}

}  // namespace game
