#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/vector.hpp"
#include "game/autoplay/bot_decision.hpp"
#include "game/autoplay/bot_memory.hpp"
#include "game/autoplay/mine_result.hpp"
#include "game/autoplay/mine_view.hpp"

namespace engine {
class Scene;
class GameObject;
}  // namespace engine

namespace game {

class Bank;
class GameplayManager;
class Sklep;
class StartMenuManager;
class Woz;

/// The built-in player. It looks at the screen the way a person does (the open cells of the mine, the
/// miner, the counters of the top bar, the windows that are shown) and plays through the same input
/// path as a finger: taps on cells and buildings, presses on buttons. It never changes the game's state
/// itself. From the start scene it opens mine 1, closes the tutorial, digs for gold with an eye on
/// energy, ladders, backpack room and the clock, sells at the bank, buys in the shop, pays the carriage
/// and rides on, mine after mine. What it does in the mine is chosen by `Decide` from what it sees; this
/// class looks, turns the choice into taps, and works the windows.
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
    /// Pauses between two presses on the same screen: longer than the shop's guard against double taps.
    static constexpr float kPressPause = 0.35f;
    /// A tap on a cell next to the miner, followed until he gets there or is refused.
    struct Move {
        int32_t fromX = 0, fromY = 0, toX = 0, toY = 0;
        int32_t stillFrames = 0;
        int64_t frames = 0;
    };
    /// What a scene is, and where the town of a mine stands: found once per scene.
    struct SceneParts {
        bool looked = false;
        StartMenuManager* title = nullptr;
        GameplayManager* mine = nullptr;
        Bank* bank = nullptr;
        Sklep* shop = nullptr;
        Woz* carriage = nullptr;
    };

    void BeginScene(engine::Scene& scene);
    void StepStartScene(engine::Scene& scene);
    void StepMine(engine::Scene& scene);
    /// Handles the window that is open; false when none is.
    bool StepWindows(engine::Scene& scene, const MineView& view);
    bool StepCarriageWindow(engine::Scene& scene, const MineView& view);
    void StepBankWindow(engine::Scene& scene, const MineView& view);
    void StepShopWindow(engine::Scene& scene, const MineView& view);
    /// A window of the town took him in: whatever walk was under way is over.
    void WalkedIn();
    void FollowMove(const MineView& view);
    /// Waits while he walks to a building he tapped; false once he stood still and no window came up.
    bool WalkingIn(const MineView& view);
    /// What the mine looks like to `Decide`.
    BotSight SightOf(engine::Scene& scene, const MineView& view) const;
    /// Carries out what `Decide` chose.
    void Act(engine::Scene& scene, const MineView& view, const Intent& intent);
    void EndMine(const MineView& view, bool won);
    MineResult Result(const MineView& view, bool won) const;

    /// Taps the middle of a visible object by name; false when none is shown.
    bool Press(engine::Scene& scene, const std::string& name);
    /// The screen pixel a tap on a world point goes to; none when the point is off the screen, under a
    /// panel or under a building's picture.
    static std::optional<engine::Vector2> TapPointOf(engine::Scene& scene, engine::Vector2 world);
    /// The object of a building's errand.
    engine::GameObject* BuildingOf(Errand errand) const;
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
    SceneParts parts_;

    // ---- the mine being played ----
    MineView::Sources sources_;
    std::map<std::string, engine::GameObject*, std::less<>> windows_;
    BotMemory memory_;
    int32_t mine_ = 0;
    float mineStart_ = 0.0f;
    int32_t goldDug_ = 0;
    int32_t lastGold_ = 0;
    std::optional<Move> move_;
    engine::Vector2 lastMiner_;
    /// Set when the building was tapped: the window should open before the miner stands still.
    std::optional<int32_t> buildingStill_;
    float bankSteadySince_ = -1.0f;
    int32_t lastBank_ = -1;
    float ratedAt_ = -1.0f;
    bool reported_ = false;
};

}  // namespace game
