#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/vector.hpp"
#include "game/autoplay/mine_result.hpp"
#include "game/autoplay/mine_view.hpp"

namespace engine {
class Scene;
class GameObject;
}  // namespace engine

namespace game {

class RoutePlanner;

/// The built-in player. It looks at the screen the way a person does (the open cells of the mine, the
/// miner, the counters of the top bar, the windows that are shown) and plays through the same input
/// path as a finger: taps on cells and buildings, presses on buttons. It never changes the game's state
/// itself. From the start scene it opens mine 1, closes the tutorial, digs for gold with an eye on
/// energy, ladders, backpack room and the clock, sells at the bank, buys in the shop, pays the carriage
/// and rides on, mine after mine.
class AutoplayBot {
  public:
    struct Options {
        /// The last mine to play; none: every mine the game has.
        std::optional<int32_t> lastMine;
        /// Told of every mine as it ends, won or lost.
        std::function<void(const MineResult&)> onMine;
    };

    explicit AutoplayBot(Options options);
    ~AutoplayBot();

    /// Looks at the running scene and taps at most once; call it once before every frame.
    void Step();
    /// The run is over: every mine played, or one lost.
    bool finished() const { return finished_; }
    /// Every mine played was won (and at least one was).
    bool allWon() const { return won_ > 0 && lost_ == 0; }
    int32_t minesWon() const { return won_; }

  private:
    enum class Errand { None, Bank, Shop, Carriage };
    /// A tap on a cell next to the miner, followed until he gets there or is refused.
    struct Move {
        int32_t fromX = 0, fromY = 0, toX = 0, toY = 0;
        int32_t stillFrames = 0;
        int64_t frames = 0;
    };

    void StepStartScene(engine::Scene& scene);
    void StepMine(engine::Scene& scene);
    /// Handles the window that is open; false when none is.
    bool StepWindows(engine::Scene& scene, const MineView& view);
    void FollowMove(const MineView& view);
    void Decide(engine::Scene& scene, const MineView& view);
    /// Where the bank stands along the surface.
    static float BankX(engine::Scene& scene, const MineView& view);
    /// Whether some gold block can be reached.
    static bool AnyGoldInReach(const MineView& view, const RoutePlanner& plan);
    void GoToBuilding(engine::Scene& scene, const MineView& view, const RoutePlanner& plan);
    /// Starts walking the first step of the way to (x, y); false when there is none.
    bool Head(const MineView& view, const RoutePlanner& plan, int32_t x, int32_t y);
    void PlanShopping(const MineView& view);
    void EndMine(engine::Scene& scene, const MineView& view, bool won);

    /// Taps the middle of a visible object by name; false when none is shown.
    bool Press(engine::Scene& scene, const std::string& name);
    /// Taps the screen pixel of a world point; false when it is off the screen or under a panel.
    bool TapWorld(engine::Scene& scene, engine::Vector2 world);
    void Wait(float seconds) { readyAt_ = clock_ + seconds; }
    /// The object of that name when it is shown (looked up once per scene).
    engine::GameObject* Shown(engine::Scene& scene, const char* name);
    /// The miner's animation flag (what his animation shows).
    bool MinerShows(const char* flag) const;

    Options options_;
    bool finished_ = false;
    int32_t won_ = 0;
    int32_t lost_ = 0;
    int32_t nextMine_ = 1;

    /// Unscaled seconds since the bot started, and when it may act next.
    float clock_ = 0.0f;
    float readyAt_ = 0.0f;
    std::string sceneName_;
    const engine::Scene* scene_ = nullptr;

    // ---- the mine being played ----
    MineView::Sources sources_;
    std::map<std::string, engine::GameObject*, std::less<>> windows_;
    int32_t mine_ = 0;
    float mineStart_ = 0.0f;
    int32_t surfaceRow_ = -1;
    int32_t goldDug_ = 0;
    int32_t lastGold_ = 0;
    std::optional<Move> move_;
    engine::Vector2 lastMiner_;
    Errand errand_ = Errand::None;
    bool approachFromRight_ = false;
    /// A tap on the building from where he stood opened nothing: walk off a few cells first.
    bool stepAway_ = false;
    /// The cell he is making for: a gold block, or an open cell beside the fog.
    std::optional<std::pair<int32_t, int32_t>> target_;
    bool targetIsGold_ = false;
    /// Decisions in a row that found nothing to do.
    int32_t stuck_ = 0;
    /// Set when the building was tapped: the window should open before the miner stands still.
    std::optional<int32_t> buildingStill_;
    std::vector<std::string> shopping_;
    /// Rounds of upgrades bought for coins in this mine.
    int32_t upgradesBought_ = 0;
    float bankSteadySince_ = -1.0f;
    int32_t lastBank_ = -1;
    float ratedAt_ = -1.0f;
    bool reported_ = false;
    /// Steps the miner was refused, as (from cell, to cell) indices.
    std::set<std::pair<size_t, size_t>> refused_;
    /// Open cells no tap could reach (under a building's picture), given up as targets.
    std::set<size_t> untappable_;
    /// The ladders he had when he last left the shop (-1: not yet in this mine).
    int32_t laddersAtShopExit_ = -1;
};

}  // namespace game
