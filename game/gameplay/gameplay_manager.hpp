#pragma once
#include <optional>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/prefab_ref.hpp"
#include "engine/core/vector.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/ui/slider.hpp"
#include "game/gameplay/dig_decision.hpp"

namespace game {

class Player;
class CameraControll;
class MineCard;
class Grid;
class Pathfinding;

/// The controller of one mine: ties the scene together, runs the countdown, turns taps into routes,
/// walks the miner along them and digs the blocks in the way, and carries the level's button operations.
class GameplayManager : public engine::Behaviour {
  public:
    // ---- set in the scene ----
    engine::AudioClip diggingSound;
    engine::AudioClip goldSound;
    /// Played once with a refusal's pop-up, when the sound effects are on.
    engine::AudioClip refuseSound;
    /// Played once, besides `goldSound`, when a dig gives a diamond (sound effects on).
    engine::AudioClip diamondSound;
    /// 0 to 1: the diamond's sound comes together with the gold sound, so it is mixed in lower.
    float diamondSoundVolume = 1.0f;
    engine::Ref<engine::BoxCollider2D> playground;
    engine::PrefabRef footsteps;
    engine::PrefabRef ladder;
    engine::PrefabRef emptyNotDiggable;
    /// The sparkle raised over the dug cell when a diamond is found (none: no sparkle).
    engine::PrefabRef diamondSparkle;
    /// Shown on the target cell of a tap that found a route, and of one that found none.
    engine::PrefabRef tapMark;
    engine::PrefabRef noRouteMark;
    /// Shown, with the tap's mark, on the block where the walk of a new route will be refused.
    engine::PrefabRef stopMark;
    /// The hint on where a block can be dug from, shown at the first such refusal of the install.
    engine::Ref<engine::GameObject> digHint;
    /// Seconds of game time the hint stays unless tapped away.
    float digHintSeconds = 8.0f;
    engine::Ref<engine::GameObject> levelEndWindow;
    engine::Ref<engine::GameObject> timeIsUp;
    engine::Ref<engine::GameObject> pauseWindow;
    engine::Ref<engine::GameObject> helpWindow;
    /// The card a fresh mine opens with, after the tutorial; the clock starts when it goes (none: at once).
    engine::Ref<MineCard> mineCard;
    /// The level's remaining time in seconds; the scene gives the start value.
    float czasPlanszaSek = 180.0f;
    /// The number of this mine.
    int32_t nrPoziomu = 1;
    /// The carriage ticket is paid: the countdown no longer lowers the time.
    bool isNextMineReady = false;

    // ---- walk-and-dig state ----
    engine::Vector2 travelDestination;
    float digTime = 0.0f;

    // ---- message texts, chosen at start by the device language ----
    std::string notEnoughEnergyTranslate;
    std::string cantDigHereTranslate;
    std::string notEnoughLaddersTranslate;
    std::string backpackIsFullTranslate;
    std::string goldTranslate;
    std::string diamondTranslate;

    void Awake() override;
    void Start() override;
    /// The walk-and-dig tick.
    void FixedUpdate() override;
    /// Holds the digging sound while the game is paused and lets it sound again after.
    void Update() override;
    /// Keeps the mine in progress saved (see MineKeeper).
    void LateUpdate() override;
    /// The app going to the background pauses the level.
    void OnApplicationPause(bool paused) override;
    /// The phone's back key opens the pause window, or closes it when open.
    void OnBackButton() override;

    /// Opens the pause window over every other window; the time stops and taps are refused.
    void ShowPauseWindow();
    /// Closes it: the time runs again and the miner is as free as he was before the pause.
    void HidePauseWindow();
    void RestartLevel();
    void ReturnToMainScreen();
    void GotoMainScreen();
    void CloseHelpWindow();
    /// Starts the mine's countdown, once: called when the mine's card goes.
    void StartClock();
    /// Whether the countdown has started.
    bool clockStarted() const { return clockStarted_; }
    void EnterBank() { isBankClicked_ = true; }
    void LeaveBank() { isBankClicked_ = false; }
    void EnterShop() { isShopClicked_ = true; }
    void LeaveShop() { isShopClicked_ = false; }
    void EnterWoz() { isWozClicked_ = true; }
    void LeaveWoz() { isWozClicked_ = false; }
    bool isBankClicked() const { return isBankClicked_; }
    bool isShopClicked() const { return isShopClicked_; }
    bool isWozClicked() const { return isWozClicked_; }
    /// A tap on the play area: a fresh grid, a route to the tapped cell and its footprints.
    void PlayerClick();
    /// The "to the surface" button: the route a tap above the miner's column would give.
    void GoToSurface();
    void HideDigHint();
    /// Where the walk along the current route will be refused, by the rules and counters the walk will
    /// meet: the refused block's cell, or nothing when the walk will get through (or the route's own digs
    /// change the ground it would stand on, which cannot be told beforehand).
    std::optional<engine::Vector2> ForecastRefusal() const;

    /// A dig is under way or settling: the miner neither walks nor starts another dig until it ends.
    bool isDigged() const { return isDigged_; }
    /// The miner may walk on: no dig is under way.
    bool canMoveOn() const { return !isDigged_; }

    /// A dig under way as a save keeps it: the block being dug (null once it is out and the dig is
    /// settling), what the dig does when the block comes out, and the game seconds left of its wait.
    struct DigUnderWay {
        engine::GameObject* block = nullptr;
        DigDecision plan;
        float digTime = 0.0f;  ///< the seconds per unit of the block's cost the dig began with
        bool settling = false;
        double left = 0.0;
    };
    /// The dig under way, or nullopt when none is.
    std::optional<DigUnderWay> digUnderWay() const;
    /// Goes on with a saved dig where it was (a continued mine): its marker and ladders are already
    /// in the scene as it was saved, only the rest of its wait and what follows it remain.
    void ResumeDig(const DigUnderWay& dig);
    /// The miner's animation as it plays: its flags, its state and how far into it.
    struct MinerPose {
        bool running = false;
        bool digging = false;
        std::string state;
        float stateTime = 0.0f;
    };
    MinerPose minerPose() const;
    void SetMinerPose(const MinerPose& pose);

    Player* player() const { return player_.get(); }
    Grid* grid() const { return grid_.get(); }
    CameraControll* cameraControll() const { return camera_.get(); }
    engine::GameObject* ladderParent() const { return ladderParent_.get(); }
    engine::GameObject* footprintsParent() const { return footprintsParent_.get(); }
    /// Game seconds since the countdown's last pass (0 before it started).
    double countdownElapsed() const;
    const std::string& lang() const { return lang_; }

    static void DeclareFields(engine::FieldTable<GameplayManager>& t);

  private:
    bool PauseOpen() const;
    /// Sets the time bar and starts the countdown; `elapsed`: a resumed countdown, that much into its step.
    void SetSlider(std::optional<double> elapsed);
    engine::Coroutine TimeSliderCo(std::optional<double> elapsed);
    void TimeIsUp();
    int32_t roundToInt(float value) const;
    engine::Vector2 CalculateWorldPointOfMouseClick() const;
    engine::Vector2 SnapToGrid(engine::Vector2 rawPosition) const;
    /// A dig of `digToGoObject`; `resumed`: a saved dig going on, with that much of its current wait left.
    engine::Coroutine DigDig(engine::Ref<engine::GameObject> digToGoObject, DigDecision plan,
                             std::optional<DigUnderWay> resumed = std::nullopt);
    void DrawFootsteps();
    void ClearFootsteps();
    void Refuse(const std::string& text);
    DigRefusalTexts RefusalTexts() const;
    /// The tap path's first steps: false when taps are refused; else the view is back on the miner and
    /// the grid fresh.
    bool TakeTap();
    /// The tap path after the checks: the route to the cell at world point `p`, its marks and footprints.
    void RouteTo(engine::Vector2 p);
    void ShowTapMark(bool routeFound);
    void ShowStopMark(std::optional<engine::Vector2> cell);
    engine::Coroutine HideDigHintLater();
    void SetAnimatorFlag(const char* name, bool value);
    /// Puts the dig's looping sound on the level's audio source.
    void SetDigSound();

    // ---- collaborators, named in the scene (required: a scene without them does not load) ----
    engine::Ref<Player> player_;
    engine::Ref<Pathfinding> path_;
    engine::Ref<Grid> grid_;
    engine::Ref<engine::Slider> timeSlider_;
    engine::Ref<engine::AudioSource> audioSource_;
    /// The UI root the pop-up texts go under.
    engine::Ref<engine::GameObject> canvas_;
    /// The objects that collect the placed ladders and the footprint trail.
    engine::Ref<engine::GameObject> ladderParent_;
    engine::Ref<engine::GameObject> footprintsParent_;

    engine::Ref<engine::Animator> playerAnimator_;
    /// The mark of the last tap, replaced by the next one, and its stop mark.
    engine::Ref<engine::GameObject> tapMark_;
    engine::Ref<engine::GameObject> stopMark_;
    engine::Ref<CameraControll> camera_;
    /// A dig is under way with its sound on; `digSoundHeld_`: stopped by a pause, to sound on after it.
    bool digSoundOn_ = false;
    bool digSoundHeld_ = false;
    std::string lang_;
    /// From the start of a dig to the end of its settling pause.
    bool isDigged_ = false;
    /// The dig under way: its block, its plan, whether it is settling and when its wait ends (game
    /// seconds on the clock).
    engine::Ref<engine::GameObject> digBlock_;
    DigDecision digPlan_;
    bool digSettling_ = false;
    double digWaitEndsAt_ = 0.0;
    bool isBankClicked_ = false;
    bool isShopClicked_ = false;
    bool isWozClicked_ = false;
    /// The clock (game seconds) at the countdown's last pass.
    double countdownPassAt_ = 0.0;
    /// The mine's whole time, as the scene gives it.
    float sceneTime_ = 0.0f;
    /// The countdown has started; the card is still to be shown once the tutorial is closed.
    bool clockStarted_ = false;
    bool cardPending_ = false;
    /// Whether taps were taken when the pause window opened.
    bool canMoveBeforePause_ = true;
};

}  // namespace game
