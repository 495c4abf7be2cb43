#include "game/autoplay/bot_decision.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "game/autoplay/route_planner.hpp"
#include "game/state/manager.hpp"

namespace game {
namespace {

/// How much the walk back to the bank counts against a find (the walk is shared by a backpack's load).
constexpr float kBankDistanceWeight = 0.7f;
/// Cells walked along the surface in one tap on the way to a building that is not on the screen yet.
constexpr int32_t kSurfaceStride = 8;
/// Below this many ladders, or this much energy (and half a point more for each row of depth), he makes
/// for town.
constexpr int32_t kLaddersHome = 4;
constexpr int32_t kEnergyHome = 10;
/// A pack of ladders is bought ahead of need whenever fewer than this are left (the deep mines use
/// many)...
constexpr int32_t kLaddersRestock = 16;
/// ...while the ticket still needs at least this many packs' worth of coins.
constexpr int32_t kLaddersAheadNeed = 5;
/// What exploring away from the rows where he has seen gold counts against a way into the fog, in
/// seconds: gold lies in seams, and the country rock between them holds none.
constexpr float kBarrenRowSeconds = 30.0f;
/// What a way into the fog down an old working counts for, in seconds: it is walked, not dug, and leads
/// to where the old miners found gold.
constexpr float kOldWorkingSeconds = 15.0f;
/// How far off a building he stands before tapping it, so that he walks in.
constexpr float kBuildingOff = 3.0f;

/// One decision: what the miner carries, the errand he is on, and where he goes from here.
class Decider {
  public:
    Decider(const BotSight& sight, BotMemory& memory)
        : sight_(sight), memory_(memory), view_(sight.view), c_(sight.view.counters()) {
        means_.energy = c_.energy;
        means_.backpackRoom = std::max(c_.capacity - c_.gold, 0);
        means_.ladders = c_.ladders;
        means_.walkSeconds = sight.walkSeconds;
        means_.digSeconds = sight.digSeconds;
    }

    Intent Run() {
        NoteGoldRows();
        RoutePlanner plan(view_, means_, memory_.refused);
        ChooseErrand();
        if (memory_.errand != Errand::None)
            return GoToBuilding(plan);

        // Digging on, he keeps two ladders back: a marker set down by a sideways dig can close the way he
        // came, and then only a dig upwards gets him out to the bank.
        RoutePlanner::Means digging = means_;
        digging.ladders = std::max(means_.ladders - 2, 0);
        RoutePlanner mine(view_, digging, memory_.refused);
        if (std::optional<Intent> on = KeepAim(mine))
            return *on;
        auto [gx, gy] = BestFind(mine);
        if (std::optional<Intent> on = AimAt(mine, gx, gy, true))
            return *on;
        // Nothing of worth in sight that fits: a full backpack goes to the bank.
        if (c_.gold > 0 && means_.backpackRoom < 3) {
            memory_.errand = Errand::Bank;
            return GoToBuilding(plan);
        }
        auto [ex, ey] = NearestFrontier(mine);
        if (std::optional<Intent> on = AimAt(mine, ex, ey, false))
            return *on;
        return Stuck(plan);
    }

  private:
    float BankX() const { return sight_.bank ? sight_.bank->x : static_cast<float>(view_.minerX()); }
    int32_t Depth() const { return std::max(memory_.surfaceRow - view_.minerY(), 0); }
    bool AtMiner(int32_t x, int32_t y) const { return x == view_.minerX() && y == view_.minerY(); }
    bool ByFog(int32_t x, int32_t y) const {
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
            if (view_.Inside(x + dx, y + dy) && view_.At(x + dx, y + dy).kind == MineView::Kind::Fog)
                return true;
        return false;
    }
    bool IsGold(int32_t x, int32_t y) const {
        const MineView::Cell& cell = view_.At(x, y);
        return cell.kind == MineView::Kind::Block && cell.goldValue > 0;
    }
    void NoteGoldRows() {
        for (int32_t x = 0; x < view_.width(); ++x)
            for (int32_t y = 0; y < view_.height(); ++y)
                if (IsGold(x, y))
                    memory_.goldRows.insert(y);
    }
    /// Whether row y lies in or beside a row where he has seen gold (any row, before he has seen any).
    bool BySeam(int32_t y) const {
        const std::set<int32_t>& rows = memory_.goldRows;
        return rows.empty() || rows.count(y - 1) || rows.count(y) || rows.count(y + 1);
    }
    /// Whether some of the fog beside (x, y) lies in or beside a seam's row: what exploring there uncovers.
    bool FogBySeam(int32_t x, int32_t y) const {
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
            if (view_.Inside(x + dx, y + dy) && view_.At(x + dx, y + dy).kind == MineView::Kind::Fog &&
                BySeam(y + dy))
                return true;
        return false;
    }
    /// The walk back to the bank from (x, y): along the surface to its column, then up the rows between.
    float SecondsBack(int32_t x, int32_t y) const {
        return means_.walkSeconds * (std::fabs(static_cast<float>(x) - BankX()) +
                                     static_cast<float>(std::max(memory_.surfaceRow - y, 0)));
    }

    /// The ticket, the clock, and ladders and energy running short send him to town.
    void ChooseErrand() {
        int32_t need = c_.ticket - c_.bank;
        if (c_.ticket > 0 && need <= 0)
            memory_.errand = Errand::Carriage;
        else if (memory_.errand == Errand::None && c_.gold > 0 && c_.gold * Manager::GoldPrice >= need)
            memory_.errand = Errand::Bank;
        // The clock: leave time to carry what he has to the bank and ride.
        if (memory_.errand == Errand::None && c_.gold > 0 && c_.timeTotal > 0.0f) {
            float home = means_.walkSeconds *
                         (static_cast<float>(std::abs(view_.minerX() - static_cast<int32_t>(BankX()))) +
                          static_cast<float>(Depth()));
            if (c_.timeLeft < home * 1.3f + 8.0f)
                memory_.errand = Errand::Bank;
        }
        // Short of ladders he can only dig sideways, short of energy not at all: sell, and buy more. He
        // turns back while he still has what the way up may ask (a dig or two upwards, the blocks on the
        // way), the more the deeper he stands: a miner with no energy left under a row of markers is
        // walled in. A visit to the shop that left him as short of ladders as he was is not made again
        // for them.
        bool shortOfLadders =
            c_.ladders < kLaddersHome && (c_.gold > 0 || c_.ladders != memory_.laddersAtShopExit);
        if (memory_.errand == Errand::None && (shortOfLadders || c_.energy < kEnergyHome + Depth() / 2))
            SellOrShop();
    }

    /// He sells what he carries; carrying nothing, he buys what he lacks.
    void SellOrShop() {
        if (c_.gold > 0) {
            memory_.errand = Errand::Bank;
            return;
        }
        PlanShopping(c_, memory_);
        if (!memory_.shopping.empty())
            memory_.errand = Errand::Shop;
    }

    /// The find he is after stays his aim while it is still there and still in reach.
    std::optional<Intent> KeepAim(const RoutePlanner& mine) {
        if (!memory_.target)
            return std::nullopt;
        auto [tx, ty] = *memory_.target;
        const MineView::Cell& cell = view_.At(tx, ty);
        bool still =
            !AtMiner(tx, ty) && mine.Reaches(tx, ty) &&
            (memory_.targetIsGold ? IsGold(tx, ty) : cell.kind != MineView::Kind::Fog && ByFog(tx, ty));
        if (still && (memory_.targetIsGold || !AnyGoldInReach(mine)))
            if (std::optional<Intent> on = Head(mine, tx, ty))
                return on;
        memory_.target.reset();
        return std::nullopt;
    }

    bool AnyGoldInReach(const RoutePlanner& plan) const {
        for (int32_t x = 0; x < view_.width(); ++x)
            for (int32_t y = 0; y < view_.height(); ++y)
                if (IsGold(x, y) && plan.Reaches(x, y))
                    return true;
        return false;
    }

    /// The best find: most gold for the time to get it and to carry it back; (-1, -1) when none.
    std::pair<int32_t, int32_t> BestFind(const RoutePlanner& mine) const {
        std::pair<int32_t, int32_t> best{-1, -1};
        float bestScore = 0.0f;
        for (int32_t x = 0; x < view_.width(); ++x)
            for (int32_t y = 0; y < view_.height(); ++y) {
                if (!IsGold(x, y) || !mine.Reaches(x, y) || memory_.untappable.count(mine.Index(x, y)))
                    continue;
                float score = static_cast<float>(view_.At(x, y).goldValue) /
                              (mine.SecondsTo(x, y) + kBankDistanceWeight * SecondsBack(x, y) + 1.0f);
                if (score > bestScore) {
                    bestScore = score;
                    best = {x, y};
                }
            }
        return best;
    }

    /// The nearest open cell beside the fog; (-1, -1) when none.
    std::pair<int32_t, int32_t> NearestFrontier(const RoutePlanner& mine) const {
        std::pair<int32_t, int32_t> best{-1, -1};
        float nearest = std::numeric_limits<float>::max();
        for (int32_t x = 0; x < view_.width(); ++x)
            for (int32_t y = 0; y < view_.height(); ++y) {
                if (!mine.Reaches(x, y) || view_.At(x, y).kind == MineView::Kind::Fog || AtMiner(x, y) ||
                    !ByFog(x, y) || memory_.untappable.count(mine.Index(x, y)))
                    continue;
                // Prefer what is near, along the seams he has found or down an old working (the old miners
                // dug where there was gold), and keep to one shaft.
                float t = mine.SecondsTo(x, y) + kBankDistanceWeight * SecondsBack(x, y) +
                          (FogBySeam(x, y) ? 0.0f : kBarrenRowSeconds) -
                          (view_.At(x, y).oldLadder ? kOldWorkingSeconds : 0.0f);
                if (t < nearest) {
                    nearest = t;
                    best = {x, y};
                }
            }
        return best;
    }

    /// Makes (x, y) his aim when a tap sets him off towards it.
    std::optional<Intent> AimAt(const RoutePlanner& mine, int32_t x, int32_t y, bool gold) {
        if (x < 0)
            return std::nullopt;
        std::optional<Intent> on = Head(mine, x, y);
        if (on) {
            memory_.target = {x, y};
            memory_.targetIsGold = gold;
            memory_.stuck = 0;
        }
        return on;
    }

    /// Stuck where he is: fog still fading around him clears in a moment; otherwise sell what he carries,
    /// or buy what is missing.
    Intent Stuck(const RoutePlanner& plan) {
        if (++memory_.stuck < 3)
            return Intent::WaitFor(0.3f);
        memory_.stuck = 0;
        SellOrShop();
        if (memory_.errand != Errand::None)
            return GoToBuilding(plan);
        return Intent::WaitFor(0.5f);
    }

    /// The first step of the way to (x, y); none when there is no way a tap reaches.
    std::optional<Intent> Head(const RoutePlanner& plan, int32_t x, int32_t y) {
        std::vector<RoutePlanner::Step> route = plan.RouteTo(x, y);
        if (route.empty() || memory_.untappable.count(plan.Index(x, y)))
            return std::nullopt;
        auto isBlock = [&](size_t k) {
            return view_.At(route[k].first, route[k].second).kind == MineView::Kind::Block;
        };
        // A stretch of open cells as short as the straight way there is the way the miner's own route
        // search takes as well: tap its far end. A block on the way is tapped on its own, so that it is dug
        // from the planned side.
        size_t open = 0;
        while (open < route.size() && !isBlock(open) &&
               std::abs(route[open].first - view_.minerX()) + std::abs(route[open].second - view_.minerY()) ==
                   static_cast<int32_t>(open + 1))
            ++open;
        // The cells to tap, best first: the stretch's far end back to its first cell, then (when all of
        // those lie under a building's picture, where no tap reaches the cell) the open cells further on
        // the way, for the miner's own route search to walk to.
        std::vector<size_t> taps;
        for (size_t k = std::max<size_t>(open, 1); k >= 1; --k)
            taps.push_back(k - 1);
        for (size_t k = std::max<size_t>(open, 1); k < route.size() && !isBlock(k); ++k)
            taps.push_back(k);
        for (size_t k : taps)
            if (sight_.canTap(route[k].first, route[k].second))
                return Intent::WalkTo(route[k].first, route[k].second);
        // No tap reaches the way there. A block that cannot be tapped is a step he cannot take; an open
        // cell only a target to give up (the step itself stays open: another tap can walk him through it).
        if (isBlock(0))
            memory_.refused.insert(
                {plan.Index(view_.minerX(), view_.minerY()), plan.Index(route[0].first, route[0].second)});
        else
            memory_.untappable.insert(plan.Index(x, y));
        return std::nullopt;
    }

    const std::optional<BotSight::Building>& BuildingOfErrand() const {
        if (memory_.errand == Errand::Bank)
            return sight_.bank;
        if (memory_.errand == Errand::Shop)
            return sight_.shop;
        return sight_.carriage;
    }

    Intent GoToBuilding(const RoutePlanner& plan) {
        const std::optional<BotSight::Building>& building = BuildingOfErrand();
        if (!building) {
            memory_.errand = Errand::None;
            return Intent::WaitFor(0.5f);
        }
        if (view_.minerY() != memory_.surfaceRow)
            return UpToTheSurface(plan, building->x);
        // On the surface: stand a few cells off, then tap the building so that he walks in.
        const int32_t row = memory_.surfaceRow;
        float dist = building->x - view_.miner().x;
        if (std::fabs(dist) < kBuildingOff - 0.5f && (memory_.errand == Errand::Bank || memory_.stepAway)) {
            auto sideCell = [&] {
                float side =
                    memory_.approachFromRight ? building->x + kBuildingOff : building->x - kBuildingOff;
                return static_cast<int32_t>(std::lround(side));
            };
            int32_t side = sideCell();
            if (!view_.Inside(side, row) || !plan.Reaches(side, row)) {
                memory_.approachFromRight = !memory_.approachFromRight;
                side = sideCell();
            }
            return Head(plan, side, row).value_or(Intent::WaitFor(0.5f));
        }
        memory_.approachFromRight = dist < 0.0f;
        if (building->onScreen)
            return Intent::EnterBuilding(memory_.errand);
        // Not on the screen yet: walk along the surface towards it, a good stretch at a time. One cell on
        // would often lie under another building's picture (the carriage's), where no tap can go.
        int32_t dir = dist > 0.0f ? 1 : -1;
        int32_t stride = std::clamp(static_cast<int32_t>(std::fabs(dist)) - 1, 1, kSurfaceStride);
        for (int32_t k = stride; k >= 1; --k) {
            int32_t toward = view_.minerX() + dir * k;
            if (view_.Inside(toward, row) && plan.Reaches(toward, row))
                if (std::optional<Intent> on = Head(plan, toward, row))
                    return *on;
        }
        return Intent::WaitFor(0.5f);
    }

    /// Up to the surface first, coming out as near the building as the way allows.
    Intent UpToTheSurface(const RoutePlanner& plan, float buildingX) {
        const int32_t row = memory_.surfaceRow;
        int32_t sx = -1;
        float bestT = std::numeric_limits<float>::max();
        for (int32_t x = 0; x < view_.width(); ++x)
            if (plan.Reaches(x, row) && !memory_.untappable.count(plan.Index(x, row))) {
                float t = plan.SecondsTo(x, row) + 0.5f * std::fabs(static_cast<float>(x) - buildingX);
                if (t < bestT) {
                    bestT = t;
                    sx = x;
                }
            }
        std::optional<Intent> on = sx < 0 ? std::nullopt : Head(plan, sx, row);
        return on.value_or(Intent::WaitFor(0.5f));
    }

    const BotSight& sight_;
    BotMemory& memory_;
    const MineView& view_;
    const MineView::Counters& c_;
    RoutePlanner::Means means_;
};

}  // namespace

Intent Decide(const BotSight& sight, BotMemory& memory) {
    return Decider(sight, memory).Run();
}

void PlanShopping(const MineView::Counters& c, BotMemory& memory) {
    std::vector<std::string>& shopping = memory.shopping;
    shopping.clear();
    int32_t coins = c.bank;
    int32_t need = std::max(c.ticket - c.bank, 0);
    // Energy for the gold still to be found: about two points for each unit, and the dirt on the way.
    int32_t energyWanted = need / Manager::GoldPrice + 15;
    if (c.energy < std::min(energyWanted, 60) && coins >= Manager::priceEnergy) {
        shopping.insert(shopping.end(), {"ShopItemEnergy", "ShopEnergyBuyCoins", "ShopBackButton"});
        coins -= Manager::priceEnergy;
    }
    // A wider lamp pays back many times: every step shows more of the mine, so fewer digs go blind. It is
    // bought on the first visit however little the ticket still needs, since in a poor seam finding what
    // little gold there is decides the mine. (Played over many seeds, the pick and the boots cost more
    // coins than they save time.)
    if (memory.upgradesBought < 1 && need > 0 && coins >= Manager::priceLampCoins + Manager::priceEnergy) {
        shopping.insert(shopping.end(), {"ShopItemLamp", "ShopLampBuyCoins", "ShopBackButton"});
        coins -= Manager::priceLampCoins;
        ++memory.upgradesBought;
    }
    // Short of them he buys a pack; ahead of need only while the ticket is still far off, since near the
    // end of a poor mine the coins of a pack may be the ones the ticket lacks.
    bool laddersWanted = c.ladders < kLaddersHome || (c.ladders < kLaddersRestock &&
                                                      need >= kLaddersAheadNeed * Manager::priceLadderCoins);
    if (laddersWanted && coins >= Manager::priceLadderCoins) {
        shopping.insert(shopping.end(), {"ShopItemLadder", "ShopLadderBuyCoins", "ShopBackButton"});
        coins -= Manager::priceLadderCoins;
    }
    // A bigger backpack saves trips to the bank while much gold is still to be carried.
    if (c.diamonds >= Manager::priceBackpackDiamonds) {
        shopping.insert(shopping.end(), {"ShopItemBackpack", "ShopBackpackBuyDiamonds", "ShopBackButton"});
    } else if (need > 20 * Manager::GoldPrice && c.capacity < 30 &&
               coins >= Manager::priceBackpackCoins * 2) {
        shopping.insert(shopping.end(), {"ShopItemBackpack", "ShopBackpackBuyCoins", "ShopBackButton"});
    }
}

}  // namespace game
