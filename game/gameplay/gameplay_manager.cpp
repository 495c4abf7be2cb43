/*
 * Runs one mine: a tap becomes a route on the grid, FixedUpdate walks it cell by cell, and a block
 * on the next cell starts a dig coroutine that books its costs and finds when the wait ends. The
 * grid's path is the shared state: RouteTo has it filled, the walk erases its front cell and a
 * refusal drops it. isDigged_ holds the walk while a dig lasts. The countdown is a second
 * coroutine, and a pause stops both through time scale 0. The progress of both can be read out and
 * fed back, so a saved mine continues in mid-step.
 */
#include "game/gameplay/gameplay_manager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/random.hpp"
#include "engine/core/run_context.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/runtime/engine.hpp"
#include "game/gameplay/camera_controll.hpp"
#include "game/gameplay/foots.hpp"
#include "game/gameplay/mine_card.hpp"
#include "game/gameplay/mine_keeper.hpp"
#include "game/gameplay/player.hpp"
#include "game/hud/floating_text_controller.hpp"
#include "game/i18n/language_detect.hpp"
#include "game/i18n/texts.hpp"
#include "game/pathfinding/pathfinding.hpp"
#include "game/state/manager.hpp"
#include "game/state/prefs_manager.hpp"
#include "game/world/block.hpp"
#include "game/world/grid.hpp"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Time;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kYellow{1, 0.92156863f, 0.015686275f, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr int kMessageSize = 20;
constexpr int kFindSize = 14;
/// How much larger than a gold find a diamond's pop-up is drawn.
constexpr float kDiamondEmphasis = 1.6f;
// What a mine scene may set: a day on the clock is far more than any mine needs, and a negative time
// would stop the countdown for good; mines count from 1 (the progress keys carry the number), and the
// next mine's number must still fit.
constexpr float kMostLevelSeconds = 86400.0f;
constexpr int32_t kMostMines = 9999;
// Game seconds between two passes of the countdown. TimeSliderCo uses it for the rest of an
// interrupted step, while its loop writes the same 0.1f out by itself, so the values must change
// together.
constexpr float kCountdownStep = 0.1f;

// A panel that is not set or is gone is skipped, so callers need no check of their own.
void Show(const engine::Ref<GameObject>& panel, bool on) {
    if (GameObject* p = panel.get())
        p->SetActive(on);
}
}  // namespace

// ---- load and start ----

void GameplayManager::Awake() {
    if (Player* p = player_.get())
        playerAnimator_ = p->gameObject()->GetComponent<engine::Animator>();
    lang_ = LanguageDetect::GetLanguage();
    // Remembers the mine's full time before the keeper is handed this object. SetSlider needs it
    // for the length of the bar when czasPlanszaSek holds just the time that is left.
    sceneTime_ = czasPlanszaSek;
    MineKeeper::Current().OnMineAwake(*this);
    camera_ = engine::Ref<CameraControll>(gameObject()->scene().FindObjectOfType<CameraControll>());
}

void GameplayManager::Start() {
    // A run can open straight into a mine (the title screen skipped): the first-run sound defaults are
    // stored here too, so such a run is not silent on a new install. Later runs keep the player's choice.
    PrefsManager::InitializeSound();
    if (PrefsManager::GetHelpDone() == 1) {
        Show(helpWindow, false);
        Time::SetTimeScale(1.0f);
    } else {
        Show(helpWindow, true);
        // Marked as done when the tutorial is shown, not when it is closed, so leaving the game in
        // the middle of it does not bring it back on the next start.
        PrefsManager::SetHelpDone(1);
        Time::SetTimeScale(0.0f);
    }
    Show(levelEndWindow, false);
    Show(timeIsUp, false);
    Show(pauseWindow, false);
    Show(digHint, false);
    FloatingTextController::Initialize(canvas_.get());
    Manager::Instance().StartGame();
    Manager::Instance().SetPlayerCanMove(true);
    // A continued mine comes back as it was saved, paused with the pause window open.
    std::optional<double> resumedCountdown = MineKeeper::Current().OnMineStart(*this);
    // A fresh mine opens with its card (after the tutorial) and its clock starts when the card goes; a
    // continued mine goes on at once, as it was left.
    if (mineCard && !resumedCountdown) {
        // The card waits hidden until Update finds no tutorial open. The clock stands meanwhile,
        // because clockStarted_ is still false and no countdown coroutine is running.
        if (GameObject* card = mineCard->gameObject())
            card->SetActive(false);
        cardPending_ = true;
    } else {
        // Set by hand because this way goes past StartClock. A later StartClock call then returns
        // at once and cannot start a second countdown.
        clockStarted_ = true;
        SetSlider(resumedCountdown);
    }

    const TextTable& texts = Texts::ForDevice(lang_);
    notEnoughEnergyTranslate = texts.Get("mine.notEnoughEnergy");
    cantDigHereTranslate = texts.Get("mine.cannotDigHere");
    notEnoughLaddersTranslate = texts.Get("mine.noLadders");
    backpackIsFullTranslate = texts.Get("mine.backpackIsFull");
    goldTranslate = texts.Get("mine.gold");
    diamondTranslate = texts.Get("mine.diamond");
    // Comes last because ShowPauseWindow stores the miner's free-to-move flag, which is set
    // further up. The tutorial is hidden first, since OnBackButton does nothing while it is open
    // and could not close the pause.
    if (resumedCountdown) {
        Show(helpWindow, false);
        ShowPauseWindow();
    }
}

void GameplayManager::LateUpdate() {
    MineKeeper::Current().OnMineLateUpdate(*this);
}

// Starts the countdown of a fresh mine. A repeated call changes nothing, so two loops never drain
// the same time, and clearing cardPending_ keeps Update from bringing up the card once the clock
// runs.
void GameplayManager::StartClock() {
    if (clockStarted_)
        return;
    clockStarted_ = true;
    cardPending_ = false;
    SetSlider(std::nullopt);
}

// Game seconds since the last pass of the countdown, 0 before the clock starts. Given back to
// SetSlider as the elapsed part, the value lets TimeSliderCo finish the same step. Once the loop
// has ended nothing renews the mark, so the value keeps growing.
double GameplayManager::countdownElapsed() const {
    if (!clockStarted_)
        return 0.0;
    return engine::RunContext::Current().time().time - countdownPassAt_;
}

void GameplayManager::SetSlider(std::optional<double> elapsed) {
    if (engine::Slider* s = timeSlider_.get()) {
        // The bar spans the mine's whole time, also when the mine is continued with less of it left.
        float full = elapsed ? std::max(czasPlanszaSek, sceneTime_) : czasPlanszaSek;
        // A mine of 120 seconds continued with 45 left gets a bar of max(45, 120) = 120 standing
        // at 45. A fresh mine has its whole time in czasPlanszaSek already.
        s->maxValue = full;
        s->minValue = 0.0f;
        s->SetValueWithoutNotify(czasPlanszaSek);
    }
    StartCoroutine(TimeSliderCo(elapsed));
}

// Takes a tenth off the mine's time per step and ends the mine when none is left. The first pass
// of a fresh countdown skips the end check, so a mine set to 0 seconds drops to -0.1 first and
// ends one step later.
engine::Coroutine GameplayManager::TimeSliderCo(std::optional<double> elapsed) {
    bool firstPass = true;
    countdownPassAt_ = engine::RunContext::Current().time().time;
    if (elapsed) {
        // A resumed countdown waits out the rest of the step it was in, then goes on as it would have.
        firstPass = false;
        // Dates the mark back by the part of the step already spent, so countdownElapsed() is
        // right during this wait too. With 0.03 elapsed the wait is 0.07, and a value above 0.1
        // gives no wait instead of a negative one.
        countdownPassAt_ -= *elapsed;
        co_await engine::WaitForSeconds{
            static_cast<float>(std::max(0.0, static_cast<double>(kCountdownStep) - *elapsed))};
    }
    while (true) {
        countdownPassAt_ = engine::RunContext::Current().time().time;
        if (!firstPass && czasPlanszaSek <= 0.0f)
            TimeIsUp();
        firstPass = false;
        if (czasPlanszaSek < 0.0f)
            co_return;
        // While isNextMineReady is set the time stands still, but the loop goes on turning, so the
        // countdown carries on by itself when the flag is cleared.
        if (!isNextMineReady)
            czasPlanszaSek -= 0.1f;
        if (engine::Slider* s = timeSlider_.get())
            s->SetValueWithoutNotify(czasPlanszaSek);
        co_await engine::WaitForSeconds{0.1f};
    }
}

void GameplayManager::TimeIsUp() {
    MineKeeper::Current().EndMine();
    Show(levelEndWindow, true);
    Show(timeIsUp, true);
    // Makes TakeTap turn down further taps. The time scale is not touched, so game time runs on
    // behind the windows.
    Manager::Instance().SetPlayerCanMove(false);
}

// ---- buttons ----

bool GameplayManager::PauseOpen() const {
    return pauseWindow && pauseWindow->activeInHierarchy();
}

void GameplayManager::ShowPauseWindow() {
    // The pause opens over whatever window is open (a building's, the level end), so that it can be
    // tapped, and remembers whether the miner was free so that Continue gives back the same game.
    if (PauseOpen())
        return;
    // Has to be read before the flag is cleared below. The early return protects it as well: a
    // second call during a pause would store the pause's own false, and Continue would leave the
    // miner held.
    canMoveBeforePause_ = Manager::Instance().PlayerCanMove();
    MineKeeper::Current().RequestSave();
    Time::SetTimeScale(0.0f);
    Manager::Instance().SetPlayerCanMove(false);
    if (GameObject* p = pauseWindow.get())
        p->transform().SetAsLastSibling();
    Show(pauseWindow, true);
}

void GameplayManager::HidePauseWindow() {
    Time::SetTimeScale(1.0f);
    Manager::Instance().SetPlayerCanMove(canMoveBeforePause_);
    // Back to true, so that a close with no opening before it frees the miner instead of repeating
    // an old false.
    canMoveBeforePause_ = true;
    Show(pauseWindow, false);
}

void GameplayManager::RestartLevel() {
    MineKeeper::Current().EndMine();
    // A restart from the pause finds time scale 0 and the miner held. Neither belongs to this
    // scene's objects, so both are put back before the scene is loaded again.
    Time::SetTimeScale(1.0f);
    Manager::Instance().SetPlayerCanMove(true);
    engine::SceneManager::LoadScene(gameObject()->scene().name());
}

void GameplayManager::ReturnToMainScreen() {
    MineKeeper::Current().EndMine();
    Time::SetTimeScale(1.0f);
    Manager::Instance().SetPlayerCanMove(true);
    engine::SceneManager::LoadScene("00_start");
}

// Differs from ReturnToMainScreen in one point: the miner's free-to-move flag stays as it is.
void GameplayManager::GotoMainScreen() {
    MineKeeper::Current().EndMine();
    Time::SetTimeScale(1.0f);
    engine::SceneManager::LoadScene("00_start");
}

void GameplayManager::CloseHelpWindow() {
    Show(helpWindow, false);
    Time::SetTimeScale(1.0f);
}

void GameplayManager::OnApplicationPause(bool paused) {
    // Players expect a game sent to the background to come back paused. The tutorial already holds the
    // time, and an open pause window stays as it is.
    if (!paused)
        return;
    bool tutorialOpen = helpWindow && helpWindow->activeInHierarchy();
    if (!tutorialOpen && !PauseOpen())
        ShowPauseWindow();
    // The system may end the app at any moment from here: the mine is written to disk now.
    MineKeeper::Current().SaveNow(*this);
}

// Opens or closes the pause. An open tutorial swallows the button, because a pause opened and
// closed over it would set the time scale to 1 while the tutorial still shows.
void GameplayManager::OnBackButton() {
    if (helpWindow && helpWindow->activeInHierarchy())
        return;
    if (PauseOpen())
        HidePauseWindow();
    else
        ShowPauseWindow();
}

// ---- taps ----

int32_t GameplayManager::roundToInt(float value) const {
    return engine::Mathf::RoundToInt(value);
}

// Cells are centred on whole numbers, so a tap at 2.6, -3.2 means the cell 3, -3.
Vector2 GameplayManager::SnapToGrid(Vector2 rawPosition) const {
    return {static_cast<float>(roundToInt(rawPosition.x)), static_cast<float>(roundToInt(rawPosition.y))};
}

// Turns the tap into a world point inside the playground. Left of it, right of it or below it the
// miner's own position comes back, so the tap leads nowhere new. Above it the height is cut to the
// top edge: with the edge at 0, a tap at height 5 becomes one at 0 in the same column.
Vector2 GameplayManager::CalculateWorldPointOfMouseClick() const {
    Vector2 screen = engine::Input::mousePosition();
    engine::Camera* cam = engine::Camera::main();
    Vector2 w =
        cam ? cam->ScreenToWorldPoint(Vector3(screen.x, screen.y, cam->orthographicSize)).xy() : screen;
    engine::Bounds b = playground->bounds();
    Vector2 minerPos = player_->transform().position().xy();
    if (w.x > b.max().x || w.x < b.min().x || w.y < b.min().y)
        return minerPos;
    if (w.y > b.max().y)
        w.y = b.max().y;
    return w;
}

bool GameplayManager::TakeTap() {
    if (!Manager::Instance().PlayerCanMove())
        return false;
    // A tap after a drag brings the view back to the miner.
    if (CameraControll* c = camera_.get())
        c->ReturnToMiner();
    // Built anew before each route, because digs and ladders change the mine between taps and the
    // search should see it as it is now.
    grid_->CreateGrid();
    return true;
}

void GameplayManager::PlayerClick() {
    if (TakeTap())
        RouteTo(CalculateWorldPointOfMouseClick());
}

// Keeps the miner's column and aims at the playground's top edge, the same height to which a tap
// on the sky is cut.
void GameplayManager::GoToSurface() {
    if (TakeTap())
        RouteTo({player_->transform().position().x, playground->bounds().max().y});
}

// The order counts: FindPath must have left its result in the grid's path before the forecast and
// the footprints read it. A failed search skips the forecast, which also clears the stop mark of
// the tap before.
void GameplayManager::RouteTo(Vector2 p) {
    travelDestination = SnapToGrid(p);
    bool found = path_->FindPath(player_->transform().position().xy(), travelDestination);
    ShowTapMark(found);
    ShowStopMark(found ? ForecastRefusal() : std::nullopt);
    if (grid_->path && !grid_->path->empty())
        DrawFootsteps();
}

// Plays the route through on a copy of the run's counters and returns the first cell where the dig
// would be refused. It asks the same DecideDig as FixedUpdate, which keeps the mark and the later
// refusal in line. What DigDig spends or earns must be booked here in the same way, or the two
// drift apart.
std::optional<Vector2> GameplayManager::ForecastRefusal() const {
    if (!grid_->path || grid_->path->empty())
        return std::nullopt;
    // The counters as the walk will find them: each dig on the way spends its energy and ladders and
    // fills the backpack before the next block is met.
    Manager forecast = Manager::Instance();
    Vector3 minerPos = player_->transform().position();
    int32_t fromX = roundToInt(minerPos.x), fromY = roundToInt(minerPos.y);
    std::vector<Vector2> dug;
    const DigRefusalTexts texts = RefusalTexts();
    for (const Node& n : *grid_->path) {
        Vector2 cell = n.worldPosition.xy();
        int32_t x = roundToInt(cell.x), y = roundToInt(cell.y);
        if (Block* block = player_->BlockAt(cell)) {
            // A dig on the way opened the cell under this block: the ground it is judged by will differ.
            Vector2 under{cell.x, cell.y - 1.0f};
            // No answer is better than a wrong one: after a dig at 3, -5 the block at 3, -4 would
            // still be judged by the ground that is there now. The forecast ends without a mark,
            // and the cells further on are not judged either.
            if (std::find(dug.begin(), dug.end(), under) != dug.end())
                return std::nullopt;
            // Measured from the cell before this one on the route, where the miner will stand by
            // then, not from where he is now. Coming from 2, -3, the cell 2, -4 is below and 3, -3
            // is beside.
            const DigDirection direction{.below = y < fromY, .above = fromY < y, .beside = x != fromX};
            const DigDecision decision = DecideDig(*block, direction, forecast, texts);
            if (decision.refused())
                return cell;
            forecast.RemoveEnergy(block->moveCost);
            forecast.AddGold(block->goldValue);
            // Each flag counts as 0 or 1. A dig up with nothing solid above the block and no
            // ladder there takes 1 + 1 = 2 ladders; the marker of a sideways dig costs none.
            forecast.RemoveLadders(
                int32_t{decision.isLadderAfrerNeeded} + int32_t{decision.isLadderNowNeeded} +
                int32_t{decision.isLadderUpEmptyNeeded} + int32_t{decision.isLadderBeforeLadderNeeded});
            dug.push_back(cell);
        }
        // Moved on over open cells too, so that the direction is taken between neighbours on the
        // route.
        fromX = x;
        fromY = y;
    }
    return std::nullopt;
}

void GameplayManager::ShowStopMark(std::optional<Vector2> cell) {
    engine::Scene& scene = gameObject()->scene();
    // The old mark goes even when no new one follows, so passing an empty cell is also the way to
    // clear it.
    if (GameObject* old = stopMark_.get())
        scene.Destroy(old);
    stopMark_ = {};
    if (cell && stopMark)
        stopMark_ = engine::Ref<GameObject>(
            scene.Instantiate(stopMark, Vector3(cell->x, cell->y, 0.0f), 0.0f, nullptr));
}

void GameplayManager::ShowTapMark(bool routeFound) {
    // One mark at a time: a quick second tap should not leave the first one's mark behind.
    engine::Scene& scene = gameObject()->scene();
    if (GameObject* old = tapMark_.get())
        scene.Destroy(old);
    // Emptied first because the chosen mark may not be set. In that case nothing is placed, and
    // the handle must not go on naming the destroyed mark.
    tapMark_ = {};
    const engine::PrefabRef& mark = routeFound ? tapMark : noRouteMark;
    if (mark)
        tapMark_ = engine::Ref<GameObject>(
            scene.Instantiate(mark, Vector3(travelDestination.x, travelDestination.y, 0.0f), 0.0f, nullptr));
}

void GameplayManager::HideDigHint() {
    Show(digHint, false);
}

engine::Coroutine GameplayManager::HideDigHintLater() {
    // Counted in game time, so a pause does not use up the hint's seconds. If the player has
    // closed the hint by then, hiding it again changes nothing.
    co_await engine::WaitForSeconds{digHintSeconds};
    HideDigHint();
}

// ---- the walk-and-dig tick ----

void GameplayManager::SetAnimatorFlag(const char* name, bool value) {
    if (engine::Animator* a = playerAnimator_.get())
        a->SetBool(name, value);
}

// Hands out references to this object's own strings. A decision's refusal pointer therefore stays
// good after this temporary is gone, and Refuse can tell the ground rule by address, even if two
// texts read the same. Copies in their place would break both.
DigRefusalTexts GameplayManager::RefusalTexts() const {
    return {notEnoughEnergyTranslate, backpackIsFullTranslate, notEnoughLaddersTranslate,
            cantDigHereTranslate};
}

void GameplayManager::Refuse(const std::string& text) {
    FloatingTextController::CreateFloatingText(text, player_->gameObject(), kRed, kMessageSize);
    // The ground rule is the one a player cannot guess: the first time it stops a walk, a picture says it.
    if (&text == &cantDigHereTranslate && digHint && PrefsManager::GetDigHintShown() == 0) {
        PrefsManager::SetDigHintShown(1);
        Show(digHint, true);
        StartCoroutine(HideDigHintLater());
    }
    if (refuseSound && PrefsManager::GetSoundState() == 1)
        engine::AudioSource::PlayClipAtPoint(refuseSound, player_->transform().position());
    // Dropping the route is what stops the walk. With the path kept, the next tick would meet the
    // same block and show the refusal again.
    grid_->path.reset();
}

// Moves the miner along the route by one tick. A dig has the first say: a block on the next cell
// must be gone before the walk goes on, so the walking phase is reached with isDigged_ already
// decided.
void GameplayManager::FixedUpdate() {
    Grid* g = grid_.get();
    Player* miner = player_.get();
    if (!g || !miner)
        return;
    // Phase 1: a route to follow?
    if (!g->path || g->path->empty()) {
        SetAnimatorFlag("isRunning", false);
        SetAnimatorFlag("isDigging", false);
        return;
    }
    Manager& m = Manager::Instance();

    // Phase 2: a block of the route within reach?
    std::vector<GameObject*> blocks = miner->hittedBlocks();
    for (GameObject* target : blocks) {
        const Node& next = g->path->front();
        Vector3 targetPos = target->transform().position();
        // Other blocks within reach are passed over; the one to dig stands exactly on the route's
        // next cell. The isDigged_ test keeps a second dig from starting, both in later ticks and
        // further on in this same loop.
        if (!(targetPos == next.worldPosition) || isDigged_)
            continue;
        Block* block = target->GetComponent<Block>();
        if (!block)
            continue;

        Vector3 minerPos = miner->transform().position();
        // A scale of -1 in x mirrors the miner to face left. A block straight above or below
        // leaves him facing as he was.
        Vector3 scale = miner->transform().localScale();
        if (targetPos.x > minerPos.x)
            miner->transform().SetLocalScale(Vector3(1, 1, scale.z));
        else if (targetPos.x < minerPos.x)
            miner->transform().SetLocalScale(Vector3(-1, 1, scale.z));

        // Rounded, so that a miner at 1.98, -3.01 counts as standing in cell 2, -3. The block at
        // 2, -4 is then below him and not beside him as well.
        int32_t mx = roundToInt(minerPos.x), my = roundToInt(minerPos.y);
        int32_t bx = roundToInt(targetPos.x), by = roundToInt(targetPos.y);
        const DigDirection direction{.below = by < my, .above = my < by, .beside = bx != mx};
        const DigDecision decision = DecideDig(*block, direction, m, RefusalTexts());
        // Must leave the whole tick, not just this block: Refuse has reset the path, and the next
        // turn of the loop would read its front cell.
        if (decision.refused())
            return Refuse(*decision.refusal);

        // Set before the coroutine starts, so the walking phase of this very tick already stands
        // still. DigDig clears it after its second wait.
        isDigged_ = true;
        SetAnimatorFlag("isDigging", true);
        StartCoroutine(DigDig(engine::Ref<GameObject>(target), decision));
    }

    // Phase 3: walk.
    if (isDigged_)
        return;
    if (!g->path || g->path->empty())
        return;
    SetAnimatorFlag("isRunning", true);
    // This is a distance per tick, as no delta time enters it; changing the fixed step changes how
    // fast the miner walks. If the base were 0.1 and the boots' extra 0.2, a multiplier of 2 would
    // give 0.1 + 0.1 * 0.4 = 0.14.
    float speed =
        Manager::basePlayerSpeed +
        Manager::basePlayerSpeed * (Manager::buyBootsExtraSpeed * static_cast<float>(m.BootsMultiplayer()));
    const Node& next = g->path->front();
    Vector2 moved = Vector2::MoveTowards(miner->transform().position().xy(), next.worldPosition.xy(), speed);
    miner->transform().SetPosition(Vector3(moved.x, moved.y, 0.0f));
    // MoveTowards stops at its target instead of passing it, so the cell is reached exactly.
    // Rounding then drops any small remainder before it can add up over the route, and erasing the
    // front cell makes the next one the target of the next tick.
    if (miner->transform().position() == next.worldPosition) {
        Vector3 at = miner->transform().position();
        miner->transform().SetPosition(
            Vector3(static_cast<float>(roundToInt(at.x)), static_cast<float>(roundToInt(at.y)), 0.0f));
        g->path->erase(g->path->begin());
    }
}

// ---- the dig ----

void GameplayManager::Update() {
    // The mine's card comes up once the tutorial is closed (by either of its close buttons).
    if (cardPending_ && !(helpWindow && helpWindow->activeInHierarchy())) {
        // Cleared first, so the card is brought up once and not in each frame. If the card is gone
        // by now the clock starts at once, otherwise this mine's time would stay stopped.
        cardPending_ = false;
        if (MineCard* card = mineCard.get())
            card->Show();
        else
            StartClock();
    }
    // Sound plays on at time scale 0, but the dig does not: the pick falls silent with the pause.
    engine::AudioSource* a = audioSource_.get();
    if (!a || !digSoundOn_)
        return;
    bool paused = Time::timeScale() == 0.0f;
    // The held flag makes Stop and Play run once per pause instead of in each frame. A dig
    // continued in a paused mine passes here too: the flag is set although nothing was playing,
    // and the Play after Continue is what starts its sound.
    if (paused && !digSoundHeld_) {
        a->Stop();
        digSoundHeld_ = true;
    } else if (!paused && digSoundHeld_) {
        a->Play();
        digSoundHeld_ = false;
    }
}

// Works in two waits, the dig itself and a short settling. Energy, gold, diamonds and ladders are
// all booked between them, and digSettling_ records which side of that point the dig is on. A dig
// saved while settling skips the first half when resumed, so nothing is paid or earned twice.
engine::Coroutine GameplayManager::DigDig(engine::Ref<GameObject> digToGoObject, DigDecision plan,
                                          std::optional<DigUnderWay> resumed) {
    engine::Scene& scene = gameObject()->scene();
    const engine::TimeState& clock = engine::RunContext::Current().time();
    Manager& m = Manager::Instance();
    digBlock_ = digToGoObject;
    digPlan_ = plan;
    digSettling_ = resumed && resumed->settling;
    // A resumed dig keeps the pace it was started with; a new one takes it from the pick.
    digTime = resumed ? resumed->digTime : Manager::DigTime(m.MiningPickMultiplayer());
    bool sound = PrefsManager::GetSoundState() == 1;
    SetDigSound();
    if (!digSettling_) {
        // Both places are noted before the wait: the block may be gone when it ends, and the
        // ladder of a dig up belongs where the miner stood at the start.
        Vector2 tempPos = digToGoObject->transform().position().xy();
        Vector2 playerTempPos = player_->transform().position().xy();
        // A resumed dig finds its marker in place; its sound starts with the play after the pause.
        if (!resumed && plan.isBlockingLeftRightNeeded && emptyNotDiggable)
            scene.Instantiate(emptyNotDiggable, Vector3(tempPos.x, tempPos.y + 1.0f, 0.0f), 0.0f, nullptr);
        if (engine::AudioSource* a = audioSource_.get(); a && sound && !resumed)
            a->Play();
        digSoundOn_ = sound;
        digSoundHeld_ = false;
        Block* block = digToGoObject->GetComponent<Block>();
        int32_t moveCost = block->moveCost;
        // The block's values are fixed by its template; keep them in case it is gone when the wait ends.
        int32_t goldValue = block->goldValue;
        bool diamondChance = block->isDiamondChance;
        // digTime is the seconds for one point of moveCost, so 0.5 at a cost of 3 waits 1.5
        // seconds. A resumed dig waits just what was left.
        const double wait =
            resumed ? resumed->left : static_cast<double>(digTime * static_cast<float>(moveCost));
        // digUnderWay() subtracts the clock from this mark: a dig that ends at 12.0 and is read at
        // 11.2 has 0.8 seconds left.
        digWaitEndsAt_ = clock.time + wait;
        co_await engine::WaitForSeconds{wait};

        if (GameObject* b = digToGoObject.get())
            scene.Destroy(b);
        SetAnimatorFlag("isRunning", false);
        SetAnimatorFlag("isDigging", false);
        m.RemoveEnergy(moveCost);
        // Read again, because the player may have switched the sound on or off during the wait.
        sound = PrefsManager::GetSoundState() == 1;
        if (goldValue > 0) {
            m.AddGold(goldValue);
            FloatingTextController::CreateFloatingText("+" + std::to_string(goldValue) + goldTranslate,
                                                       player_->gameObject(), kYellow, kFindSize);
            if (sound && goldSound)
                engine::AudioSource::PlayClipAtPoint(goldSound, player_->transform().position());
        }
        if (diamondChance) {
            float r = engine::Random::value();
            // The draw lies between 0 and 1, so a block with the diamond chance pays out about
            // once in twenty digs.
            if (r < 0.05f) {
                PrefsManager::AddDiamonds(1);
                // The rarest find gets its moment: a sparkle where the block stood and a larger pop-up.
                if (diamondSparkle)
                    scene.Instantiate(diamondSparkle, Vector3(tempPos.x, tempPos.y, 0.0f), 0.0f, nullptr);
                FloatingTextController::CreateFloatingText("+" + std::to_string(1) + diamondTranslate,
                                                           player_->gameObject(), kBlue, kFindSize,
                                                           kDiamondEmphasis);
                if (sound && goldSound)
                    engine::AudioSource::PlayClipAtPoint(goldSound, player_->transform().position());
                if (sound && diamondSound)
                    engine::AudioSource::PlayClipAtPoint(diamondSound, player_->transform().position(),
                                                         diamondSoundVolume);
            }
        }
        // Takes one ladder from the run per call, even when no ladder template is set. The count
        // thus matches the sum of flags that ForecastRefusal removes.
        auto place = [&](Vector2 at) {
            if (ladder)
                scene.Instantiate(ladder, Vector3(at.x, at.y, 0.0f), 0.0f, ladderParent_.get());
            m.RemoveLadders(1);
        };
        if (plan.isLadderAfrerNeeded)
            place(tempPos);
        if (plan.isLadderNowNeeded)
            place(playerTempPos);
        if (plan.isLadderUpEmptyNeeded)
            place(tempPos);
        if (plan.isLadderBeforeLadderNeeded)
            place(tempPos);
        if (engine::AudioSource* a = audioSource_.get())
            a->Stop();
        // From here on the block is gone and the counters are booked, so a save has to see the dig
        // as settling.
        digSettling_ = true;
    }
    digSoundOn_ = false;
    digSoundHeld_ = false;
    // The rest of an interrupted settling applies just when the dig was saved in that half. A dig
    // resumed during its first wait gets the full 0.1 seconds here.
    const double settle = digSettling_ && resumed && resumed->settling ? resumed->left : double{0.1f};
    digWaitEndsAt_ = clock.time + settle;
    co_await engine::WaitForSeconds{settle};

    // Lets FixedUpdate walk and dig again, and makes digUnderWay() report no dig.
    isDigged_ = false;
    digSettling_ = false;
    digBlock_ = {};
}

// A snapshot from which ResumeDig can go on, or nothing when no dig runs. While settling the block
// is reported as null, since it has been destroyed already. The time left is cut at 0 for a wait
// that is due but has not been resumed yet.
std::optional<GameplayManager::DigUnderWay> GameplayManager::digUnderWay() const {
    if (!isDigged_)
        return std::nullopt;
    DigUnderWay dig;
    dig.block = digSettling_ ? nullptr : digBlock_.get();
    dig.plan = digPlan_;
    dig.digTime = digTime;
    dig.settling = digSettling_;
    dig.left = std::max(0.0, digWaitEndsAt_ - engine::RunContext::Current().time().time);
    return dig;
}

void GameplayManager::ResumeDig(const DigUnderWay& dig) {
    // DigDig reads the block's values before its first wait, so a dig without its block is dropped
    // and the miner stays free. A settling dig has no block and needs none.
    if (!dig.settling && (!dig.block || !dig.block->GetComponent<Block>()))
        return;
    // Set here because a resumed dig does not come through FixedUpdate, which sets it for a new
    // one. Without it the miner would walk on during the dig.
    isDigged_ = true;
    StartCoroutine(DigDig(engine::Ref<GameObject>(dig.block), dig.plan, dig));
}

void GameplayManager::SetDigSound() {
    if (engine::AudioSource* a = audioSource_.get()) {
        a->clip = diggingSound;
        // The clip is a few pick blows long, a dig lasts several: it loops until the block comes out.
        a->loop = true;
    }
}

GameplayManager::MinerPose GameplayManager::minerPose() const {
    MinerPose pose;
    if (const engine::Animator* a = playerAnimator_.get()) {
        pose.running = a->GetBool("isRunning");
        pose.digging = a->GetBool("isDigging");
        pose.state = a->currentStateName();
        pose.stateTime = a->currentStateTime();
    }
    return pose;
}

void GameplayManager::SetMinerPose(const MinerPose& pose) {
    SetAnimatorFlag("isRunning", pose.running);
    SetAnimatorFlag("isDigging", pose.digging);
    // An empty state name, as in a pose taken without an animator, leaves the flags alone to
    // choose the animation.
    if (engine::Animator* a = playerAnimator_.get(); a && !pose.state.empty())
        a->Play(pose.state, pose.stateTime);
}

// ---- the footstep trail ----

void GameplayManager::ClearFootsteps() {
    engine::Scene& scene = gameObject()->scene();
    // Looked up by component rather than kept in a list, because the prints also remove themselves
    // as the miner passes.
    for (Foots* f : scene.FindObjectsOfType<Foots>())
        scene.Destroy(f->gameObject());
}

// Lays a print on the route's cells below the surface and turns it the way the miner will go. The
// first cell looks ahead to the second and later cells look back at the one before; a route of one
// cell has no neighbour, so the miner's position stands in. The path must be set, which RouteTo
// checks before calling.
void GameplayManager::DrawFootsteps() {
    ClearFootsteps();
    engine::Scene& scene = gameObject()->scene();
    GameObject* parent = footprintsParent_.get();
    const std::vector<Node>& route = *grid_->path;
    // An edge at 0.5 gives row 0. Floor also rounds a negative edge down, -0.5 to -1, where a
    // plain cast would give 0.
    int32_t topRow = static_cast<int32_t>(std::floor(playground->bounds().max().y));
    Vector3 miner = player_->transform().position();
    enum class Step { Right, Left, Down, UpOrNone };
    for (size_t i = 0; i < route.size(); ++i) {
        const Node& n = route[i];
        // The surface row gets no print, but its cell stays in the route, so the print after it
        // still takes its direction from it.
        if (n.gridY == topRow)
            continue;
        GameObject* print = scene.Instantiate(
            footsteps, Vector3(static_cast<float>(n.gridX), static_cast<float>(n.gridY), 0.0f), 0.0f,
            nullptr);
        if (parent)
            print->transform().SetParent(parent, true);
        Step step = Step::UpOrNone;
        if (route.size() == 1) {
            if (miner.x > static_cast<float>(n.gridX))
                step = Step::Left;
            else if (miner.x < static_cast<float>(n.gridX))
                step = Step::Right;
            else if (miner.y > static_cast<float>(n.gridY))
                step = Step::Down;
        } else if (i == 0) {
            const Node& after = route[1];
            if (n.gridX < after.gridX)
                step = Step::Right;
            else if (n.gridX > after.gridX)
                step = Step::Left;
            else if (n.gridY > after.gridY)
                step = Step::Down;
        } else {
            const Node& before = route[i - 1];
            // From 2, -3 to 2, -4 the column is equal and the row is lower, which gives Down. A
            // step up matches none of the tests and keeps UpOrNone.
            if (n.gridX > before.gridX)
                step = Step::Right;
            else if (n.gridX < before.gridX)
                step = Step::Left;
            else if (n.gridY < before.gridY)
                step = Step::Down;
        }
        // The print points up at rotation 0, so a step up needs no turn; negative angles turn it
        // clockwise, to the right.
        if (step == Step::Right)
            print->transform().SetRotation(-90.0f);
        else if (step == Step::Left)
            print->transform().SetRotation(90.0f);
        else if (step == Step::Down)
            print->transform().SetRotation(180.0f);
    }
}

// Ties outside names to members, so player_ is known as "player". A member can be renamed freely,
// while a changed string no longer matches the data that uses it. The ReadOnly entries offer a
// getter alone: isDigged or clockStarted set from outside would fall out of step with the
// coroutines they describe.
void GameplayManager::DeclareFields(engine::FieldTable<GameplayManager>& t) {
    t.Field("diggingSound", &GameplayManager::diggingSound)
        .Field("goldSound", &GameplayManager::goldSound)
        .Field("playground", &GameplayManager::playground, true)
        .Field("footsteps", &GameplayManager::footsteps, true)
        .Field("ladder", &GameplayManager::ladder, true)
        .Field("emptyNotDiggable", &GameplayManager::emptyNotDiggable, true)
        .Field("diamondSparkle", &GameplayManager::diamondSparkle)
        .Field("refuseSound", &GameplayManager::refuseSound)
        .Field("diamondSound", &GameplayManager::diamondSound)
        .Field("diamondSoundVolume", &GameplayManager::diamondSoundVolume)
        .Field("tapMark", &GameplayManager::tapMark)
        .Field("noRouteMark", &GameplayManager::noRouteMark)
        .Field("stopMark", &GameplayManager::stopMark)
        .Field("digHint", &GameplayManager::digHint)
        .Field("digHintSeconds", &GameplayManager::digHintSeconds)
        .Field("levelEndWindow", &GameplayManager::levelEndWindow)
        .Field("timeIsUp", &GameplayManager::timeIsUp)
        .Field("pauseWindow", &GameplayManager::pauseWindow)
        .Field("helpWindow", &GameplayManager::helpWindow)
        .Field("mineCard", &GameplayManager::mineCard)
        .Field("player", &GameplayManager::player_, true)
        .Field("grid", &GameplayManager::grid_, true)
        .Field("path", &GameplayManager::path_, true)
        .Field("timeSlider", &GameplayManager::timeSlider_, true)
        .Field("audioSource", &GameplayManager::audioSource_, true)
        .Field("canvas", &GameplayManager::canvas_, true)
        .Field("ladderParent", &GameplayManager::ladderParent_, true)
        .Field("footprintsParent", &GameplayManager::footprintsParent_, true)
        .RangedField("czasPlanszaSek", &GameplayManager::czasPlanszaSek, 0.0f, kMostLevelSeconds)
        .RangedField("nrPoziomu", &GameplayManager::nrPoziomu, 1, kMostMines)
        .Field("isNextMineReady", &GameplayManager::isNextMineReady)
        .ReadOnly<engine::Vector2>("travelDestination",
                                   [](const GameplayManager& g) { return g.travelDestination; })
        .ReadOnly<bool>("canMoveOn", [](const GameplayManager& g) { return g.canMoveOn(); })
        .ReadOnly<bool>("isDigged", [](const GameplayManager& g) { return g.isDigged_; })
        .ReadOnly<bool>("clockStarted", [](const GameplayManager& g) { return g.clockStarted_; })
        .ReadOnly<float>("digTime", [](const GameplayManager& g) { return g.digTime; })
        .ReadOnly<bool>("isBankClicked", [](const GameplayManager& g) { return g.isBankClicked_; })
        .ReadOnly<bool>("isShopClicked", [](const GameplayManager& g) { return g.isShopClicked_; })
        .ReadOnly<bool>("isWozClicked", [](const GameplayManager& g) { return g.isWozClicked_; })
        .ReadOnly<std::string>("lang", [](const GameplayManager& g) { return g.lang_; })
        .Operation("ShowPauseWindow", &GameplayManager::ShowPauseWindow)
        .Operation("HidePauseWindow", &GameplayManager::HidePauseWindow)
        .Operation("RestartLevel", &GameplayManager::RestartLevel)
        .Operation("ReturnToMainScreen", &GameplayManager::ReturnToMainScreen)
        .Operation("GotoMainScreen", &GameplayManager::GotoMainScreen)
        .Operation("CloseHelpWindow", &GameplayManager::CloseHelpWindow)
        .Operation("EnterBank", &GameplayManager::EnterBank)
        .Operation("LeaveBank", &GameplayManager::LeaveBank)
        .Operation("EnterShop", &GameplayManager::EnterShop)
        .Operation("LeaveShop", &GameplayManager::LeaveShop)
        .Operation("EnterWoz", &GameplayManager::EnterWoz)
        .Operation("LeaveWoz", &GameplayManager::LeaveWoz)
        .Operation("PlayerClick", &GameplayManager::PlayerClick)
        .Operation("GoToSurface", &GameplayManager::GoToSurface)
        .Operation("HideDigHint", &GameplayManager::HideDigHint);
}

}  // namespace game
