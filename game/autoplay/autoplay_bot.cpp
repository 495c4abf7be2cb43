#include "game/autoplay/autoplay_bot.hpp"

#include <cmath>
#include <utility>

#include "engine/anim/animator.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/run_context.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/input/hit_test.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "game/frontend/start_menu_manager.hpp"
#include "game/gameplay/gameplay_manager.hpp"
#include "game/state/manager.hpp"
#include "game/town/bank.hpp"
#include "game/town/sklep.hpp"
#include "game/town/woz.hpp"

namespace game {
namespace {

/// Frames a miner may stand still, not digging, before a step counts as refused. A dig settles in 0.1 s.
constexpr int32_t kStillFrames = 30;

bool SamePoint(engine::Vector2 a, engine::Vector2 b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}

/// Whether a component found once is still there and shown.
template <class T>
bool Live(const T* c) {
    return c && !c->gameObject()->isDestroyed() && c->gameObject()->activeInHierarchy();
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
    if (!engine::PressObjectNamed(scene, name))
        return false;
    Wait(kPressPause);
    return true;
}

std::optional<engine::Vector2> AutoplayBot::TapPointOf(engine::Scene& scene, engine::Vector2 world) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam)
        return std::nullopt;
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
        return p;
    }
    return std::nullopt;
}

void AutoplayBot::Step() {
    if (finished_)
        return;
    clock_ += engine::Time::unscaledDeltaTime();
    engine::Scene* scene = engine::RunContext::Current().activeScene();
    if (!scene)
        return;
    if (scene != scene_ || scene->name() != sceneName_)
        BeginScene(*scene);
    if (clock_ < readyAt_)
        return;
    if (!parts_.looked) {
        // What the scene is, and the town's buildings: the scene keeps them for as long as it runs.
        parts_.title = scene->FindObjectOfType<StartMenuManager>();
        parts_.mine = parts_.title ? nullptr : scene->FindObjectOfType<GameplayManager>();
        parts_.bank = scene->FindObjectOfType<Bank>();
        parts_.shop = scene->FindObjectOfType<Sklep>();
        parts_.carriage = scene->FindObjectOfType<Woz>();
        parts_.looked = parts_.title || parts_.mine;
    }
    if (Live(parts_.title))
        StepStartScene(*scene);
    else if (Live(parts_.mine))
        StepMine(*scene);
}

void AutoplayBot::BeginScene(engine::Scene& scene) {
    // A new scene: whatever was under way belonged to the last one. The side he comes at buildings from
    // and the count of idle decisions carry on.
    BotMemory next;
    next.approachFromRight = memory_.approachFromRight;
    next.stepAway = memory_.stepAway;
    next.stuck = memory_.stuck;
    next.targetIsGold = memory_.targetIsGold;
    memory_ = std::move(next);
    scene_ = &scene;
    sceneName_ = scene.name();
    parts_ = {};
    mine_ = 0;
    move_.reset();
    buildingStill_.reset();
    windows_.clear();
    sources_ = {};
    ratedAt_ = -1.0f;
    reported_ = false;
    goldDug_ = 0;
    lastGold_ = 0;
    mineStart_ = clock_;
    Wait(0.2f);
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
        mine_ = parts_.mine->nrPoziomu;
        memory_.surfaceRow = view.minerY();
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
    if (WalkingIn(view))
        return;
    if (std::optional<MineView> full = MineView::Look(scene, sources_, true))
        Act(scene, *full, Decide(SightOf(scene, *full), memory_));
}

bool AutoplayBot::WalkingIn(const MineView& view) {
    if (!buildingStill_)
        return false;
    // Walking to a building after tapping it; its window opens when he walks in.
    bool still = SamePoint(view.miner(), lastMiner_, 1e-4f) && !MinerShows("isDigging");
    lastMiner_ = view.miner();
    *buildingStill_ = still ? *buildingStill_ + 1 : 0;
    if (*buildingStill_ < kStillFrames)
        return true;
    // He stopped and no window came up: come at it from a few cells off, from the other side.
    buildingStill_.reset();
    memory_.approachFromRight = !memory_.approachFromRight;
    memory_.stepAway = true;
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
        memory_.refused.insert(
            {static_cast<size_t>(m.fromX) * static_cast<size_t>(view.height()) + static_cast<size_t>(m.fromY),
             static_cast<size_t>(m.toX) * static_cast<size_t>(view.height()) + static_cast<size_t>(m.toY)});
        move_.reset();
    }
}

engine::GameObject* AutoplayBot::BuildingOf(Errand errand) const {
    engine::Behaviour* b = errand == Errand::Bank   ? static_cast<engine::Behaviour*>(parts_.bank)
                           : errand == Errand::Shop ? static_cast<engine::Behaviour*>(parts_.shop)
                                                    : static_cast<engine::Behaviour*>(parts_.carriage);
    return b ? b->gameObject() : nullptr;
}

BotSight AutoplayBot::SightOf(engine::Scene& scene, const MineView& view) const {
    BotSight sight{view};
    Manager& run = Manager::Instance();
    sight.walkSeconds = engine::Time::fixedDeltaTime() /
                        (Manager::basePlayerSpeed *
                         (1.0f + Manager::buyBootsExtraSpeed * static_cast<float>(run.BootsMultiplayer())));
    sight.digSeconds = Manager::DigTime(run.MiningPickMultiplayer());
    auto building = [&](Errand errand) -> std::optional<BotSight::Building> {
        engine::GameObject* go = BuildingOf(errand);
        if (!go)
            return std::nullopt;
        std::optional<engine::Vector2> centre = engine::ScreenCentreOf(*go);
        return BotSight::Building{go->transform().position().x,
                                  centre && !engine::HitTestUi(scene, *centre).blocked};
    };
    sight.bank = building(Errand::Bank);
    sight.shop = building(Errand::Shop);
    sight.carriage = building(Errand::Carriage);
    sight.canTap = [&scene](int32_t x, int32_t y) {
        return TapPointOf(scene, {static_cast<float>(x), static_cast<float>(y)}).has_value();
    };
    return sight;
}

void AutoplayBot::Act(engine::Scene& scene, const MineView& view, const Intent& intent) {
    switch (intent.kind) {
        case Intent::Kind::Wait:
            Wait(intent.seconds);
            return;
        case Intent::Kind::Walk: {
            std::optional<engine::Vector2> p =
                TapPointOf(scene, {static_cast<float>(intent.x), static_cast<float>(intent.y)});
            if (!p)
                return;
            engine::Input::InjectTap(*p);
            move_ = Move{view.minerX(), view.minerY(), intent.x, intent.y};
            lastMiner_ = view.miner();
            return;
        }
        case Intent::Kind::Enter: {
            std::optional<engine::Vector2> centre = engine::ScreenCentreOf(*BuildingOf(intent.building));
            if (!centre)
                return;
            engine::Input::InjectTap(*centre);
            lastMiner_ = view.miner();
            buildingStill_ = 0;
            // Standing at the building already, the window opens at once; the shop takes no press so soon
            // after the tap on it (its guard against double taps), and a first press lost there lost the
            // whole visit.
            Wait(kPressPause);
            return;
        }
    }
}

MineResult AutoplayBot::Result(const MineView& view, bool won) const {
    MineResult r;
    r.mine = mine_;
    r.won = won;
    r.timeLeft = won ? view.counters().timeLeft : 0.0f;
    r.gold = goldDug_;
    r.seconds = clock_ - mineStart_;
    return r;
}

void AutoplayBot::EndMine(const MineView& view, bool won) {
    if (reported_)
        return;
    reported_ = true;
    MineResult r = Result(view, won);
    if (won)
        ++won_;
    else
        ++lost_;
    if (options_.onMine)
        options_.onMine(r);
    finished_ = true;
}

}  // namespace game
