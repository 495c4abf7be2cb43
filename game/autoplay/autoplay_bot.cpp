#include "game/autoplay/autoplay_bot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "engine/anim/animator.hpp"
#include "engine/core/content_library.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/run_context.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/input/hit_test.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/button.hpp"
#include "game/autoplay/mine_view.hpp"
#include "game/autoplay/route_planner.hpp"
#include "game/frontend/start_menu_manager.hpp"
#include "game/gameplay/gameplay_manager.hpp"
#include "game/gameplay/player.hpp"
#include "game/state/manager.hpp"
#include "game/town/bank.hpp"
#include "game/town/sklep.hpp"
#include "game/town/woz.hpp"

namespace game {
namespace {

/// Pauses between two presses on the same screen: longer than the shop's guard against double taps.
constexpr float kPressPause = 0.35f;
/// Frames a miner may stand still, not digging, before a step counts as refused. A dig settles in 0.1 s.
constexpr int32_t kStillFrames = 30;
/// Seconds after the carriage's window opened when all its stars have come up (they come 0.5 s apart).
constexpr float kStarsShown = 1.6f;
/// Units of gold one trip is worth making when the backpack cannot take the next find.
/// How much the walk back to the bank counts against a find (the walk is shared by a backpack's load).
constexpr float kBankDistanceWeight = 0.7f;
/// Cells walked along the surface in one tap on the way to a building that is not on the screen yet.
constexpr int32_t kSurfaceStride = 8;
/// Below this many ladders, or this much energy (and half a point more for each row of depth), he makes
/// for town.
constexpr int32_t kLaddersHome = 4;
constexpr int32_t kEnergyHome = 10;
/// A pack of ladders is bought whenever fewer than this are left: the deep mines use many.
constexpr int32_t kLaddersRestock = 16;

bool SamePoint(engine::Vector2 a, engine::Vector2 b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}

/// Star animators under `panel` that have come up.
int32_t StarsShown(const engine::GameObject& panel) {
    int32_t n = 0;
    for (engine::GameObject* child : panel.transform().children()) {
        if (!child->activeInHierarchy())
            continue;
        if (engine::Animator* a = child->GetComponent<engine::Animator>())
            if (a->currentStateName() == "Shown")
                ++n;
        n += StarsShown(*child);
    }
    return n;
}

/// The first shown button under `root` whose name ends with `suffix`.
engine::GameObject* ShownButtonEndingWith(const engine::GameObject& root, std::string_view suffix) {
    for (engine::GameObject* child : root.transform().children()) {
        if (!child->activeInHierarchy())
            continue;
        const std::string& n = child->name;
        if (child->GetComponent<engine::Button>() && n.size() > suffix.size() &&
            std::string_view(n).substr(n.size() - suffix.size()) == suffix)
            return child;
        if (engine::GameObject* found = ShownButtonEndingWith(*child, suffix))
            return found;
    }
    return nullptr;
}

}  // namespace

AutoplayBot::AutoplayBot(Options options) : options_(std::move(options)) {}
AutoplayBot::~AutoplayBot() = default;

engine::GameObject* AutoplayBot::Shown(engine::Scene& scene, const char* name) {
    auto [it, added] = windows_.try_emplace(name, nullptr);
    if (added)
        it->second = scene.FindIncludingInactive(name);
    engine::GameObject* go = it->second;
    return go && !go->isDestroyed() && go->activeInHierarchy() ? go : nullptr;
}

bool AutoplayBot::MinerShows(const char* flag) const {
    return sources_.minerAnimator && sources_.minerAnimator->GetBool(flag);
}

bool AutoplayBot::Press(engine::Scene& scene, const std::string& name) {
    for (engine::GameObject* go : scene.AllObjects())
        if (go->name == name)
            if (std::optional<engine::Vector2> centre = engine::ScreenCentreOf(*go)) {
                engine::Input::InjectTap(*centre);
                Wait(kPressPause);
                return true;
            }
    return false;
}

bool AutoplayBot::TapWorld(engine::Scene& scene, engine::Vector2 world) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam)
        return false;
    // A cell under a building's picture would tap the building: touch another part of the cell then.
    for (engine::Vector2 offset :
         {engine::Vector2(0.0f, 0.0f), engine::Vector2(0.0f, -0.4f), engine::Vector2(-0.4f, -0.4f),
          engine::Vector2(0.4f, -0.4f), engine::Vector2(-0.4f, 0.0f), engine::Vector2(0.4f, 0.0f)}) {
        engine::Vector2 at = world + offset;
        engine::Vector2 p = cam->WorldToScreenPoint({at.x, at.y, 0.0f}).xy();
        if (p.x < 0.0f || p.y < 0.0f || p.x >= static_cast<float>(engine::Screen::width()) ||
            p.y >= static_cast<float>(engine::Screen::height()))
            continue;
        if (engine::HitTestUi(scene, p).blocked)
            continue;
        if (engine::Collider2D* hit = engine::HitTestWorld(scene, p)) {
            engine::GameObject* go = hit->gameObject();
            if (go->GetComponent<Bank>() || go->GetComponent<Sklep>() || go->GetComponent<Woz>())
                continue;
        }
        engine::Input::InjectTap(p);
        return true;
    }
    return false;
}

void AutoplayBot::Step() {
    if (finished_)
        return;
    clock_ += engine::Time::unscaledDeltaTime();
    engine::Scene* scene = engine::RunContext::Current().activeScene();
    if (!scene)
        return;
    if (scene != scene_ || scene->name() != sceneName_) {
        // A new scene: whatever was under way belonged to the last one.
        scene_ = scene;
        sceneName_ = scene->name();
        mine_ = 0;
        surfaceRow_ = -1;
        move_.reset();
        errand_ = Errand::None;
        buildingStill_.reset();
        shopping_.clear();
        refused_.clear();
        untappable_.clear();
        windows_.clear();
        sources_ = {};
        target_.reset();
        upgradesBought_ = 0;
        laddersAtShopExit_ = -1;
        ratedAt_ = -1.0f;
        reported_ = false;
        goldDug_ = 0;
        lastGold_ = 0;
        mineStart_ = clock_;
        Wait(0.2f);
    }
    if (clock_ < readyAt_)
        return;
    if (scene->FindObjectOfType<StartMenuManager>())
        StepStartScene(*scene);
    else if (scene->FindObjectOfType<GameplayManager>())
        StepMine(*scene);
}

void AutoplayBot::StepStartScene(engine::Scene& scene) {
    if (Shown(scene, "ChooseLevelWindow"))
        Press(scene, "Mine" + std::to_string(nextMine_) + "Button");
    else
        Press(scene, "StartButton");
}

void AutoplayBot::StepMine(engine::Scene& scene) {
    if (!sources_.grid)
        sources_ = MineView::Sources::Find(scene);
    // Between decisions the miner and the counters are all he watches; the field is looked at when he
    // chooses where to go next.
    std::optional<MineView> seen = MineView::Look(scene, sources_, false);
    if (!seen)
        return;
    const MineView& view = *seen;
    if (mine_ == 0) {
        mine_ = scene.FindObjectOfType<GameplayManager>()->nrPoziomu;
        surfaceRow_ = view.minerY();
        lastGold_ = view.counters().gold;
    }
    if (view.counters().gold > lastGold_)
        goldDug_ += view.counters().gold - lastGold_;
    lastGold_ = view.counters().gold;

    if (StepWindows(scene, view))
        return;
    if (move_) {
        FollowMove(view);
        if (move_)
            return;
    }
    if (buildingStill_) {
        // Walking to a building after tapping it; its window opens when he walks in.
        bool still = SamePoint(view.miner(), lastMiner_, 1e-4f) && !MinerShows("isDigging");
        lastMiner_ = view.miner();
        *buildingStill_ = still ? *buildingStill_ + 1 : 0;
        if (*buildingStill_ < kStillFrames)
            return;
        // He stopped and no window came up: come at it from a few cells off, from the other side.
        buildingStill_.reset();
        approachFromRight_ = !approachFromRight_;
        stepAway_ = true;
    }
    if (std::optional<MineView> full = MineView::Look(scene, sources_, true))
        Decide(scene, *full);
}

bool AutoplayBot::StepWindows(engine::Scene& scene, const MineView& view) {
    if (engine::GameObject* help = Shown(scene, "HelpWindow")) {
        // The tutorial: page on to its last page and close it.
        for (const char* suffix : {"Close", "Next"})
            if (engine::GameObject* button = ShownButtonEndingWith(*help, suffix)) {
                Press(scene, button->name);
                return true;
            }
        return true;
    }
    if (Shown(scene, "LevelEndWindow")) {
        EndMine(scene, view, false);
        return true;
    }
    if (Shown(scene, "PauseWindow")) {
        Press(scene, "ContinueButton");
        return true;
    }
    if (Shown(scene, "WozWindow")) {
        stepAway_ = false;
        move_.reset();
        buildingStill_.reset();
        if (engine::GameObject* panel = Shown(scene, "WozNextMinePanel")) {
            if (ratedAt_ < 0.0f)
                ratedAt_ = clock_;
            if (clock_ - ratedAt_ < kStarsShown)
                return true;
            if (!reported_) {
                MineResult r;
                r.mine = mine_;
                r.won = true;
                r.stars = StarsShown(*panel);
                r.timeLeft = view.counters().timeLeft;
                r.gold = goldDug_;
                r.seconds = clock_ - mineStart_;
                reported_ = true;
                ++won_;
                nextMine_ = mine_ + 1;
                if (options_.onMine)
                    options_.onMine(r);
                bool last = options_.lastMine && mine_ >= *options_.lastMine;
                if (last || !scene.run().content().SceneExists("01_mine" + std::to_string(mine_ + 1))) {
                    finished_ = true;
                    return true;
                }
            }
            Press(scene, "WozGo");
            Wait(1.0f);
        } else {
            // The ticket is not covered yet.
            Press(scene, "WozPriceBack");
            errand_ = Errand::None;
        }
        return true;
    }
    if (Shown(scene, "BankWindow")) {
        stepAway_ = false;
        move_.reset();
        buildingStill_.reset();
        // Selling counts the coins up, then the gold down; leave once both have settled.
        if (view.counters().gold > 0 || view.counters().bank != lastBank_) {
            lastBank_ = view.counters().bank;
            bankSteadySince_ = clock_;
            return true;
        }
        if (clock_ - bankSteadySince_ < 0.3f)
            return true;
        if (Press(scene, "BankWindowBackButton")) {
            errand_ = Errand::None;
            refused_.clear();
            untappable_.clear();
            PlanShopping(view);
            if (!shopping_.empty())
                errand_ = Errand::Shop;
        }
        return true;
    }
    if (Shown(scene, "ShopWindow")) {
        stepAway_ = false;
        move_.reset();
        buildingStill_.reset();
        if (shopping_.empty()) {
            if (Press(scene, "ShopExitButton")) {
                laddersAtShopExit_ = view.counters().ladders;
                errand_ = Errand::None;
                refused_.clear();
                untappable_.clear();
            }
            return true;
        }
        std::string next = shopping_.front();
        shopping_.erase(shopping_.begin());
        if (!Press(scene, next))
            Wait(kPressPause);  // not shown (a page that did not open): go on with the rest
        return true;
    }
    return false;
}

void AutoplayBot::FollowMove(const MineView& view) {
    Move& m = *move_;
    bool digging = MinerShows("isDigging");
    engine::Vector2 target(static_cast<float>(m.toX), static_cast<float>(m.toY));
    if (!digging && view.minerX() == m.toX && view.minerY() == m.toY &&
        SamePoint(view.miner(), target, 1e-3f)) {
        move_.reset();
        return;
    }
    bool still = SamePoint(view.miner(), lastMiner_, 1e-4f) && !digging;
    lastMiner_ = view.miner();
    m.stillFrames = still ? m.stillFrames + 1 : 0;
    ++m.frames;
    if (m.stillFrames >= kStillFrames) {
        // Refused (no energy, no ladder, no firm ground) or the tap found no way: do not try it again.
        refused_.insert(
            {static_cast<size_t>(m.fromX) * static_cast<size_t>(view.height()) + static_cast<size_t>(m.fromY),
             static_cast<size_t>(m.toX) * static_cast<size_t>(view.height()) + static_cast<size_t>(m.toY)});
        move_.reset();
    }
}

bool AutoplayBot::Head(const MineView& view, const RoutePlanner& plan, int32_t x, int32_t y) {
    std::vector<RoutePlanner::Step> route = plan.RouteTo(x, y);
    if (route.empty() || untappable_.count(plan.Index(x, y)))
        return false;
    engine::Scene& scene = *engine::RunContext::Current().activeScene();
    // A stretch of open cells as short as the straight way there is the way the miner's own route search
    // takes as well: tap its far end. A block on the way is tapped on its own, so that it is dug from the
    // planned side.
    size_t open = 0;
    while (open < route.size() &&
           view.At(route[open].first, route[open].second).kind != MineView::Kind::Block &&
           std::abs(route[open].first - view.minerX()) + std::abs(route[open].second - view.minerY()) ==
               static_cast<int32_t>(open + 1))
        ++open;
    // The cells to tap, best first: the stretch's far end back to its first cell, then (when all of those
    // lie under a building's picture, where no tap reaches the cell) the open cells further on the way,
    // for the miner's own route search to walk to.
    std::vector<size_t> taps;
    for (size_t k = std::max<size_t>(open, 1); k >= 1; --k)
        taps.push_back(k - 1);
    for (size_t k = std::max<size_t>(open, 1); k < route.size(); ++k) {
        if (view.At(route[k].first, route[k].second).kind == MineView::Kind::Block)
            break;
        taps.push_back(k);
    }
    for (size_t k : taps) {
        auto [nx, ny] = route[k];
        if (!TapWorld(scene, {static_cast<float>(nx), static_cast<float>(ny)}))
            continue;
        Move m;
        m.fromX = view.minerX();
        m.fromY = view.minerY();
        m.toX = nx;
        m.toY = ny;
        lastMiner_ = view.miner();
        move_ = m;
        return true;
    }
    // No tap reaches the way there. A block that cannot be tapped is a step he cannot take; an open cell
    // only a target to give up (the step itself stays open: another tap can walk him through it).
    if (view.At(route[0].first, route[0].second).kind == MineView::Kind::Block)
        refused_.insert(
            {plan.Index(view.minerX(), view.minerY()), plan.Index(route[0].first, route[0].second)});
    else
        untappable_.insert(plan.Index(x, y));
    return false;
}

void AutoplayBot::PlanShopping(const MineView& view) {
    const MineView::Counters& c = view.counters();
    shopping_.clear();
    int32_t coins = c.bank;
    int32_t need = std::max(c.ticket - c.bank, 0);
    // Energy for the gold still to be found: about two points for each unit, and the dirt on the way.
    int32_t energyWanted = need / Manager::GoldPrice + 15;
    if (c.energy < std::min(energyWanted, 60) && coins >= Manager::priceEnergy) {
        shopping_.insert(shopping_.end(), {"ShopItemEnergy", "ShopEnergyBuyCoins", "ShopBackButton"});
        coins -= Manager::priceEnergy;
    }
    // Early in a mine a wider lamp pays back many times: every step shows more of the mine, so fewer
    // digs go blind. (Played over many seeds, the pick and the boots cost more coins than they save time.)
    if (upgradesBought_ < 1 && need > 15 * Manager::GoldPrice &&
        coins >= Manager::priceLampCoins + Manager::priceEnergy) {
        shopping_.insert(shopping_.end(), {"ShopItemLamp", "ShopLampBuyCoins", "ShopBackButton"});
        coins -= Manager::priceLampCoins;
        ++upgradesBought_;
    }
    if (c.ladders < kLaddersRestock && coins >= Manager::priceLadderCoins) {
        shopping_.insert(shopping_.end(), {"ShopItemLadder", "ShopLadderBuyCoins", "ShopBackButton"});
        coins -= Manager::priceLadderCoins;
    }
    // A bigger backpack saves trips to the bank while much gold is still to be carried.
    if (c.diamonds >= Manager::priceBackpackDiamonds) {
        shopping_.insert(shopping_.end(), {"ShopItemBackpack", "ShopBackpackBuyDiamonds", "ShopBackButton"});
    } else if (need > 20 * Manager::GoldPrice && c.capacity < 30 &&
               coins >= Manager::priceBackpackCoins * 2) {
        shopping_.insert(shopping_.end(), {"ShopItemBackpack", "ShopBackpackBuyCoins", "ShopBackButton"});
    }
}

float AutoplayBot::BankX(engine::Scene& scene, const MineView& view) {
    if (Bank* bank = scene.FindObjectOfType<Bank>())
        return bank->transform().position().x;
    return static_cast<float>(view.minerX());
}

bool AutoplayBot::AnyGoldInReach(const MineView& view, const RoutePlanner& plan) {
    for (int32_t x = 0; x < view.width(); ++x)
        for (int32_t y = 0; y < view.height(); ++y)
            if (view.At(x, y).kind == MineView::Kind::Block && view.At(x, y).goldValue > 0 &&
                plan.Reaches(x, y))
                return true;
    return false;
}

void AutoplayBot::Decide(engine::Scene& scene, const MineView& view) {
    const MineView::Counters& c = view.counters();
    RoutePlanner::Means means;
    means.energy = c.energy;
    means.backpackRoom = std::max(c.capacity - c.gold, 0);
    means.ladders = c.ladders;
    Manager& run = Manager::Instance();
    means.walkSeconds = engine::Time::fixedDeltaTime() /
                        (Manager::basePlayerSpeed *
                         (1.0f + Manager::buyBootsExtraSpeed * static_cast<float>(run.BootsMultiplayer())));
    means.digSeconds = Manager::DigTime(run.MiningPickMultiplayer());
    RoutePlanner plan(view, means, refused_);

    int32_t need = c.ticket - c.bank;
    if (c.ticket > 0 && need <= 0)
        errand_ = Errand::Carriage;
    else if (errand_ == Errand::None && c.gold > 0 && c.gold * Manager::GoldPrice >= need)
        errand_ = Errand::Bank;
    // The clock: leave time to carry what he has to the bank and ride.
    if (errand_ == Errand::None && c.gold > 0 && c.timeTotal > 0.0f) {
        float home = means.walkSeconds *
                     (static_cast<float>(std::abs(view.minerX() - static_cast<int32_t>(BankX(scene, view)))) +
                      static_cast<float>(std::max(surfaceRow_ - view.minerY(), 0)));
        if (c.timeLeft < home * 1.3f + 8.0f)
            errand_ = Errand::Bank;
    }
    // Short of ladders he can only dig sideways, short of energy not at all: sell, and buy more. He turns
    // back while he still has what the way up may ask (a dig or two upwards, the blocks on the way), the
    // more the deeper he stands: a miner with no energy left under a row of markers is walled in.
    int32_t depth = std::max(surfaceRow_ - view.minerY(), 0);
    // A visit to the shop that left him as short of ladders as he was is not made again for them.
    bool shortOfLadders = c.ladders < kLaddersHome && (c.gold > 0 || c.ladders != laddersAtShopExit_);
    if (errand_ == Errand::None && (shortOfLadders || c.energy < kEnergyHome + depth / 2)) {
        if (c.gold > 0) {
            errand_ = Errand::Bank;
        } else {
            PlanShopping(view);
            if (!shopping_.empty())
                errand_ = Errand::Shop;
        }
    }
    if (errand_ != Errand::None) {
        GoToBuilding(scene, view, plan);
        return;
    }

    // Digging on, he keeps two ladders back: a marker set down by a sideways dig can close the way he
    // came, and then only a dig upwards gets him out to the bank.
    RoutePlanner::Means digging = means;
    digging.ladders = std::max(means.ladders - 2, 0);
    RoutePlanner mine(view, digging, refused_);
    float bankX = BankX(scene, view);
    auto byFog = [&](int32_t x, int32_t y) {
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
            if (view.Inside(x + dx, y + dy) && view.At(x + dx, y + dy).kind == MineView::Kind::Fog)
                return true;
        return false;
    };
    auto atMiner = [&](int32_t x, int32_t y) { return x == view.minerX() && y == view.minerY(); };
    // The walk back to the bank from (x, y): along the surface to its column, then up the rows between.
    auto secondsBack = [&](int32_t x, int32_t y) {
        return means.walkSeconds *
               (std::fabs(static_cast<float>(x) - bankX) + static_cast<float>(std::max(surfaceRow_ - y, 0)));
    };
    // Makes (x, y) his aim when a tap sets him off towards it.
    auto aimAt = [&](int32_t x, int32_t y, bool gold) {
        if (x < 0 || !Head(view, mine, x, y))
            return false;
        target_ = {x, y};
        targetIsGold_ = gold;
        stuck_ = 0;
        return true;
    };
    // The find he is after stays his aim while it is still there and still in reach.
    if (target_) {
        auto [tx, ty] = *target_;
        const MineView::Cell& cell = view.At(tx, ty);
        bool still = !atMiner(tx, ty) && mine.Reaches(tx, ty) &&
                     (targetIsGold_ ? cell.kind == MineView::Kind::Block && cell.goldValue > 0
                                    : cell.kind != MineView::Kind::Fog && byFog(tx, ty));
        if (!still || (!targetIsGold_ && AnyGoldInReach(view, mine)))
            target_.reset();
        else if (Head(view, mine, tx, ty))
            return;
        else
            target_.reset();
    }
    // The best find: most gold for the time to get it and to carry it back.
    int32_t bestX = -1, bestY = -1;
    float best = 0.0f;
    for (int32_t x = 0; x < view.width(); ++x)
        for (int32_t y = 0; y < view.height(); ++y) {
            const MineView::Cell& cell = view.At(x, y);
            if (cell.kind != MineView::Kind::Block || cell.goldValue <= 0 || !mine.Reaches(x, y) ||
                untappable_.count(mine.Index(x, y)))
                continue;
            float score = static_cast<float>(cell.goldValue) /
                          (mine.SecondsTo(x, y) + kBankDistanceWeight * secondsBack(x, y) + 1.0f);
            if (score > best) {
                best = score;
                bestX = x;
                bestY = y;
            }
        }
    if (aimAt(bestX, bestY, true))
        return;

    // Nothing of worth in sight that fits: a full backpack goes to the bank.
    if (c.gold > 0 && means.backpackRoom < 3) {
        errand_ = Errand::Bank;
        GoToBuilding(scene, view, plan);
        return;
    }
    // Explore: the nearest open cell beside the fog.
    int32_t ex = -1, ey = -1;
    float nearest = std::numeric_limits<float>::max();
    for (int32_t x = 0; x < view.width(); ++x)
        for (int32_t y = 0; y < view.height(); ++y) {
            if (!mine.Reaches(x, y) || view.At(x, y).kind == MineView::Kind::Fog || atMiner(x, y) ||
                !byFog(x, y) || untappable_.count(mine.Index(x, y)))
                continue;
            // Deeper rows hold as much gold as the upper ones; prefer what is near and keep to one shaft.
            float t = mine.SecondsTo(x, y) + kBankDistanceWeight * secondsBack(x, y);
            if (t < nearest) {
                nearest = t;
                ex = x;
                ey = y;
            }
        }
    if (aimAt(ex, ey, false))
        return;
    // Stuck where he is: fog still fading around him clears in a moment; otherwise sell what he carries,
    // or buy what is missing.
    if (++stuck_ < 3) {
        Wait(0.3f);
        return;
    }
    stuck_ = 0;
    if (c.gold > 0) {
        errand_ = Errand::Bank;
    } else {
        PlanShopping(view);
        if (!shopping_.empty())
            errand_ = Errand::Shop;
    }
    if (errand_ != Errand::None)
        GoToBuilding(scene, view, plan);
    else
        Wait(0.5f);
}

void AutoplayBot::GoToBuilding(engine::Scene& scene, const MineView& view, const RoutePlanner& plan) {
    engine::GameObject* building = nullptr;
    if (errand_ == Errand::Bank) {
        if (Bank* b = scene.FindObjectOfType<Bank>())
            building = b->gameObject();
    } else if (errand_ == Errand::Shop) {
        if (Sklep* s = scene.FindObjectOfType<Sklep>())
            building = s->gameObject();
    } else if (Woz* w = scene.FindObjectOfType<Woz>()) {
        building = w->gameObject();
    }
    if (!building) {
        errand_ = Errand::None;
        Wait(0.5f);
        return;
    }
    float bx = building->transform().position().x;
    if (view.minerY() != surfaceRow_) {
        // Up to the surface first, coming out as near the building as the way allows.
        int32_t sx = -1;
        float bestT = std::numeric_limits<float>::max();
        for (int32_t x = 0; x < view.width(); ++x)
            if (plan.Reaches(x, surfaceRow_) && !untappable_.count(plan.Index(x, surfaceRow_))) {
                float t = plan.SecondsTo(x, surfaceRow_) + 0.5f * std::fabs(static_cast<float>(x) - bx);
                if (t < bestT) {
                    bestT = t;
                    sx = x;
                }
            }
        if (sx < 0 || !Head(view, plan, sx, surfaceRow_))
            Wait(0.5f);
        return;
    }
    // On the surface: stand a few cells off, then tap the building so that he walks in.
    constexpr float kOff = 3.0f;
    float dist = bx - view.miner().x;
    if (std::fabs(dist) < kOff - 0.5f && (errand_ == Errand::Bank || stepAway_)) {
        int32_t side = static_cast<int32_t>(std::lround(approachFromRight_ ? bx + kOff : bx - kOff));
        if (!view.Inside(side, surfaceRow_) || !plan.Reaches(side, surfaceRow_)) {
            approachFromRight_ = !approachFromRight_;
            side = static_cast<int32_t>(std::lround(approachFromRight_ ? bx + kOff : bx - kOff));
        }
        if (!Head(view, plan, side, surfaceRow_))
            Wait(0.5f);
        return;
    }
    approachFromRight_ = dist < 0.0f;
    std::optional<engine::Vector2> centre = engine::ScreenCentreOf(*building);
    if (!centre || engine::HitTestUi(scene, *centre).blocked) {
        // Not on the screen yet: walk along the surface towards it, a good stretch at a time. One cell
        // on would often lie under another building's picture (the carriage's), where no tap can go.
        int32_t dir = dist > 0.0f ? 1 : -1;
        int32_t stride = std::clamp(static_cast<int32_t>(std::fabs(dist)) - 1, 1, kSurfaceStride);
        for (int32_t k = stride; k >= 1; --k) {
            int32_t toward = view.minerX() + dir * k;
            if (view.Inside(toward, surfaceRow_) && plan.Reaches(toward, surfaceRow_) &&
                Head(view, plan, toward, surfaceRow_))
                return;
        }
        Wait(0.5f);
        return;
    }
    engine::Input::InjectTap(*centre);
    lastMiner_ = view.miner();
    buildingStill_ = 0;
    // Standing at the building already, the window opens at once; the shop takes no press so soon after
    // the tap on it (its guard against double taps), and a first press lost there lost the whole visit.
    Wait(kPressPause);
}

void AutoplayBot::EndMine(engine::Scene& scene, const MineView& view, bool won) {
    if (reported_)
        return;
    reported_ = true;
    MineResult r;
    r.mine = mine_ ? mine_ : scene.FindObjectOfType<GameplayManager>()->nrPoziomu;
    r.won = won;
    r.timeLeft = won ? view.counters().timeLeft : 0.0f;
    r.gold = goldDug_;
    r.seconds = clock_ - mineStart_;
    if (won)
        ++won_;
    else
        ++lost_;
    if (options_.onMine)
        options_.onMine(r);
    finished_ = true;
}

}  // namespace game
