/*
 * Saves the mine in progress as one record and rebuilds it from that record. OnMineAwake decides
 * between a fresh and a continued mine and, for the latter, puts back the random state of the
 * build; OnMineStart then lists what was built, checks it against the save and applies it.
 * OnMineLateUpdate first finishes a resume, then writes the periodic saves. Blocks and fog are
 * known only by their place in the built lists, so a save fits only a mine built the same way,
 * which the layout hash checks.
 */
#include "game/gameplay/mine_keeper.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/content_library.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/run_context.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/storage/player_prefs.hpp"
#include "game/gameplay/camera_controll.hpp"
#include "game/gameplay/cloud.hpp"
#include "game/gameplay/foots.hpp"
#include "game/gameplay/gameplay_manager.hpp"
#include "game/gameplay/player.hpp"
#include "game/state/prefs_manager.hpp"
#include "game/world/block.hpp"
#include "game/world/fow_destroyer.hpp"
#include "game/world/grid.hpp"

namespace game {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Ref;
using engine::Vector3;

namespace {

// The FNV-1a step over eight bytes, lowest first. Each byte is folded in before the
// multiplication, so the order of the mixed values counts: a 20 by 30 grid and a 30 by 20 one go
// in differently.
void Mix(uint64_t& h, uint64_t value) {
    for (int n = 0; n < 8; ++n) {
        h ^= (value >> (8 * n)) & 0xffu;
        h *= 1099511628211ull;
    }
}

// The float's bit pattern, not its rounded value: the smallest change in a position gives other
// bits, and 0.0 and -0.0 differ too.
uint64_t Bits(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// A snapshot in child order; a null parent gives an empty list. The entries are Refs, so the list
// keeps its length and order when an object is destroyed and only that entry reads null.
std::vector<Ref<GameObject>> Children(const engine::Ref<GameObject>& parent) {
    std::vector<Ref<GameObject>> out;
    if (GameObject* p = parent.get())
        for (GameObject* child : p->transform().children())
            out.emplace_back(child);
    return out;
}

// Compares identity, not name or place. An entry whose object is gone reads null and so matches no
// live object.
bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* object) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& r) { return r.get() == object; });
}

/// The objects a dig left to close a cell: root objects named as the marker template's object.
std::vector<GameObject*> Markers(const engine::Scene& scene, const std::string& name) {
    std::vector<GameObject*> out;
    if (name.empty())
        return out;
    for (GameObject* go : scene.AllObjects())
        if (go->name == name && go->transform().parent() == nullptr)
            out.push_back(go);
    return out;
}

// No template gives an empty name, for which Markers finds nothing; a template without a text name
// falls back to "GameObject".
std::string TemplateName(const engine::PrefabRef& ref) {
    if (!ref)
        return {};
    const auto& root = ref.prefab->root;
    return root.is_object() && root.contains("name") && root["name"].is_string()
               ? root["name"].get<std::string>()
               : std::string("GameObject");
}

// Exact on purpose: cells lie on whole coordinates, so (3, -2) is on a cell and (2.99, -2) is
// still between two.
bool OnCell(Vector3 p) {
    return p.x == std::round(p.x) && p.y == std::round(p.y);
}

}  // namespace

MineKeeper& MineKeeper::Current() {
    return engine::RunContext::Current().Service<MineKeeper>();
}

// Moves the record to another name before the caller goes on to EndMine, which deletes what is
// under the usual name. The prefs are written out at once.
void MineKeeper::SetAside(const std::string& why) {
    const std::string aside = PlayerPrefs::SetRecordAside(MineSave::kRecord);
    engine::Log::Warning("the saved mine '" + std::string(MineSave::kRecord) + "' in " +
                         PlayerPrefs::Location() + " cannot be continued (" + why +
                         "); it was set aside as '" + aside + "' and the game starts normally");
    PlayerPrefs::Save();
}

// Nothing saved gives nullopt quietly; a damaged or undecodable record is set aside first, then
// gives nullopt too. The damage list is looked at before the bytes are asked for.
std::optional<MineSave> MineKeeper::SavedMine() {
    for (const auto& [name, reason] : PlayerPrefs::DamagedRecords())
        if (name == MineSave::kRecord) {
            SetAside("damaged: " + reason);
            return std::nullopt;
        }
    const std::string* bytes = PlayerPrefs::GetRecord(MineSave::kRecord);
    if (!bytes)
        return std::nullopt;
    MineSave save;
    std::string error;
    if (!MineSave::Decode(*bytes, save, error)) {
        SetAside(error);
        return std::nullopt;
    }
    return save;
}

// ---- the mine starts ----

void MineKeeper::OnMineAwake(GameplayManager& level) {
    // Clears what the last mine left, since the keeper's fields carry over from one mine to the
    // next.
    resumed_ = false;
    finishResume_ = false;
    pending_.reset();
    saveRequested_ = false;
    sinceSave_ = 0.0f;
    // The request is good for one mine: it is read and cleared together, so a restart afterwards
    // begins fresh.
    const bool continuing = continueRequested_;
    continueRequested_ = false;
    if (continuing) {
        if (std::optional<MineSave> save = SavedMine()) {
            const std::string& scene = level.gameObject()->scene().name();
            // Scene and mine number must both agree before the generator is touched. LoadState in
            // the next condition is also the step that matters: it puts the generator where it
            // stood at the saved build, so that the blocks come out the same.
            if (save->scene != scene || save->mine != level.nrPoziomu) {
                SetAside("it belongs to " + save->scene + ", not to " + scene);
            } else if (!engine::Random::LoadState(save->buildRandom)) {
                SetAside("its random state at the build does not read");
            } else {
                pending_ = std::move(save);
            }
        }
    }
    if (!pending_) {
        // A fresh mine: whatever mine was saved ends here.
        EndMine();
        // Taken before the mine is built, so that a later continue can repeat the build from the
        // same state.
        buildRandom_ = engine::Random::SaveState();
        serial_ = 0;
    } else {
        buildRandom_ = pending_->buildRandom;
        serial_ = pending_->serial;
        // The miner is put back before anything starts, so that what follows it (the fog remover, the
        // camera) starts from there.
        if (Player* miner = level.player()) {
            // Position and facing only: the saved facing, -1 or 1, becomes the x scale, while y
            // and z stay as the scene has them.
            miner->transform().SetPosition(pending_->miner);
            Vector3 scale = miner->transform().localScale();
            miner->transform().SetLocalScale(Vector3(pending_->minerFacing, scale.y, scale.z));
        }
    }
    // Undoes the flag EndMine sets on the fresh path; with it left on, this mine would not be
    // saved.
    ended_ = false;
}

// Must run once the grid is built and before anything is dug, because the lists taken here are
// what later saves are measured against. Returns how far the countdown was into its step, or
// nullopt when nothing was resumed.
std::optional<double> MineKeeper::OnMineStart(GameplayManager& level) {
    Grid* grid = level.grid();
    engine::Scene& scene = level.gameObject()->scene();
    blocks_.clear();
    fog_.clear();
    builtLadders_.clear();
    builtMarkers_.clear();
    layout_ = 1469598103934665603ull;
    if (grid) {
        blocks_ = Children(engine::Ref<GameObject>(grid->diggable.get()));
        fog_ = Children(engine::Ref<GameObject>(grid->fow.get()));
        Mix(layout_, static_cast<uint64_t>(grid->gridSizeX));
        Mix(layout_, static_cast<uint64_t>(grid->gridSizeY));
        // Place, rotation, name, cost, gold and diamond chance of each block go in by list order,
        // so two blocks that changed places alter the hash even though the count is the same.
        for (const Ref<GameObject>& b : blocks_) {
            const Vector3 p = b->transform().position();
            Mix(layout_, Bits(p.x));
            Mix(layout_, Bits(p.y));
            Mix(layout_, Bits(b->transform().rotation()));
            for (char c : b->name)
                Mix(layout_, static_cast<unsigned char>(c));
            if (const Block* block = b->GetComponent<Block>()) {
                Mix(layout_, static_cast<uint32_t>(block->moveCost));
                Mix(layout_, static_cast<uint32_t>(block->goldValue));
                Mix(layout_, block->isDiamondChance ? 1 : 0);
            }
        }
        Mix(layout_, fog_.size());
    }
    // Ladders and markers that come with the scene are listed before Apply adds the saved ones.
    // Capture leaves the listed ones out, as they return with the scene anyway.
    builtLadders_ = Children(engine::Ref<GameObject>(level.ladderParent()));
    markerName_ = TemplateName(level.emptyNotDiggable);
    for (GameObject* m : Markers(scene, markerName_))
        builtMarkers_.emplace_back(m);
    // The starting point for "has anything changed": an untouched fresh mine is not saved by the
    // interval alone.
    lastSignature_ = Signature(level);

    if (!pending_)
        return std::nullopt;
    // Taken out of pending_ at once, so that a save is applied one time at most.
    MineSave save = std::move(*pending_);
    pending_.reset();
    // The checks run from coarse to fine and stop at the first that fails. The counts matter for
    // more than the message: Apply reads blocksGone and fogGone by index into the built lists. The
    // generator's state at the save is loaded last, after everything else agrees.
    std::string mismatch;
    if (!grid)
        mismatch = "the mine has no grid";
    else if (save.gridSizeX != grid->gridSizeX || save.gridSizeY != grid->gridSizeY)
        mismatch = "from another mine layout: " + std::to_string(save.gridSizeX) + " x " +
                   std::to_string(save.gridSizeY) + " cells, this mine has " +
                   std::to_string(grid->gridSizeX) + " x " + std::to_string(grid->gridSizeY);
    else if (save.blockCount != blocks_.size() || save.fogCount != fog_.size() || save.layout != layout_)
        mismatch = "from another mine layout: its blocks are not the ones this mine was built with";
    else if (!engine::Random::LoadState(save.random))
        mismatch = "its random state does not read";
    if (!mismatch.empty()) {
        // EndMine also marks the mine as ended, so the flag is cleared right after it: the mine
        // now running is to be saved like a fresh one.
        SetAside(mismatch);
        EndMine();
        ended_ = false;
        return std::nullopt;
    }
    Apply(level, save);
    return save.countdownElapsed;
}

// Puts the checked save into the built scene. It needs blocks_ and fog_ as OnMineStart filled
// them, since the save names both by index. What this frame's other updates would overwrite is
// only stored here and set by OnMineLateUpdate.
void MineKeeper::Apply(GameplayManager& level, const MineSave& save) {
    engine::Scene& scene = level.gameObject()->scene();
    Grid* grid = level.grid();
    // The dug blocks leave the physics world at once (they are gone at the frame's end), so that the
    // walkability grid below is brought up to date with the mine as it was saved.
    for (size_t n = 0; n < blocks_.size(); ++n)
        if (save.blocksGone[n])
            if (GameObject* b = blocks_[n].get()) {
                b->SetActive(false);
                scene.Destroy(b);
            }
    for (size_t n = 0; n < fog_.size(); ++n)
        if (save.fogGone[n])
            if (GameObject* f = fog_[n].get())
                scene.Destroy(f);
    if (level.ladder)
        for (const MineSave::Point& p : save.ladders)
            scene.Instantiate(level.ladder, Vector3(p.x, p.y, 0.0f), 0.0f, level.ladderParent());
    if (level.emptyNotDiggable)
        for (const MineSave::Point& p : save.markers)
            scene.Instantiate(level.emptyNotDiggable, Vector3(p.x, p.y, 0.0f), 0.0f, nullptr);
    if (level.footsteps)
        for (const MineSave::Print& p : save.footprints) {
            GameObject* print = scene.Instantiate(level.footsteps, Vector3(p.x, p.y, 0.0f), 0.0f, nullptr);
            if (GameObject* parent = level.footprintsParent())
                print->transform().SetParent(parent, true);
            // Set after the change of parent, so that the saved rotation is the one that stays.
            print->transform().SetRotation(p.rotation);
        }
    std::vector<Grid::KeptNode> waiting;
    waiting.reserve(save.waitingNodes.size());
    for (const MineSave::WaitingNode& n : save.waitingNodes)
        waiting.push_back({n.cell, n.walkable, n.movementPenalty});
    grid->RestoreWaitingNodes(waiting);
    // An empty route and no route are different states, and the save keeps them apart: hasPath
    // with no steps gives an empty path, not a missing one.
    if (save.hasPath) {
        std::vector<Node> path;
        path.reserve(save.path.size());
        for (const MineSave::Step& s : save.path)
            path.emplace_back(s.walkable, s.worldPosition, s.x, s.y, s.movementPenalty);
        grid->path = std::move(path);
    } else {
        grid->path.reset();
    }
    level.travelDestination = save.travelDestination;
    level.czasPlanszaSek = save.timeLeft;
    level.isNextMineReady = save.ticketPaid;
    // Both branches set the flag, so no value from the scene's start survives.
    save.bankClicked ? level.EnterBank() : level.LeaveBank();
    save.shopClicked ? level.EnterShop() : level.LeaveShop();
    save.wozClicked ? level.EnterWoz() : level.LeaveWoz();
    Manager::Instance().SetCounters(save.counters);
    // Only the two flags for now; the state and the time within it wait in minerPose_ for the
    // first late update.
    level.SetMinerPose({save.minerRunning, save.minerDigging, {}, 0.0f});
    minerPose_ = {save.minerRunning, save.minerDigging, save.minerState, save.minerStateTime};
    // Restored without a dig under way as well, since Capture stores the level's value either way.
    level.digTime = save.dig.digTime;
    if (save.dig.underWay) {
        GameplayManager::DigUnderWay dig;
        // A settling dig has no block any more; the index saved with it is a filler 0 and must not
        // be looked up.
        dig.block = save.dig.settling ? nullptr : blocks_[save.dig.block].get();
        dig.plan.isLadderAfrerNeeded = save.dig.ladderAfter;
        dig.plan.isLadderNowNeeded = save.dig.ladderNow;
        dig.plan.isLadderBeforeLadderNeeded = save.dig.ladderBeforeLadder;
        dig.plan.isLadderUpEmptyNeeded = save.dig.ladderUpEmpty;
        dig.plan.isBlockingLeftRightNeeded = save.dig.blockingLeftRight;
        dig.digTime = save.dig.digTime;
        dig.settling = save.dig.settling;
        dig.left = save.dig.left;
        level.ResumeDig(dig);
    }

    // Clouds have no identity in the save and are paired by search order. With a different number
    // of them the pairing means nothing, and the scene's own places stay. The height in z is kept
    // from the scene.
    std::vector<Cloud*> clouds = scene.FindObjectsOfType<Cloud>();
    if (clouds.size() == save.clouds.size())
        for (size_t n = 0; n < clouds.size(); ++n) {
            const Vector3 at = clouds[n]->transform().position();
            clouds[n]->transform().SetPosition(Vector3(save.clouds[n].x, save.clouds[n].y, at.z));
        }

    // The clock goes on from the same share of a physics step: this frame's time is already counted in
    // and is added to the step's share before the steps run.
    engine::TimeState& clock = engine::RunContext::Current().time();
    // With a saved share of 0.015 s and a frame of 0.016 s this gives -0.001; adding the frame's
    // time brings it back to 0.015. Without the subtraction the resume would gain a frame.
    clock.fixedAccumulator = save.stepPhase - static_cast<double>(clock.deltaTime);

    // Kept for the first late update, together with the camera's place and approach flags.
    lampLevel_ = save.counters.fogDestroyerSizeMultiplayer;
    camera_ = save.camera;
    cameraApproach_ = {save.cameraApproachX, save.cameraApproachY};
    serial_ = save.serial;
    resumed_ = true;
    finishResume_ = true;
}

// ---- saving ----

bool MineKeeper::Settled(GameplayManager& level) const {
    // A routine of anything but the level controller (its countdown and a dig) is money or gold being
    // counted out one unit at a time: the counters are then half way and a save would lose the rest.
    // A dig under way is fine: it is saved with the rest of its wait and goes on from there.
    return engine::RunContext::Current().routines().runningCount() == level.RunningCoroutineCount();
}

uint64_t MineKeeper::Signature(GameplayManager& level) const {
    uint64_t h = 1469598103934665603ull;
    const Manager::Counters c = Manager::Instance().counters();
    for (int32_t v : {c.playerGold, c.ladders, c.playerEnergy, c.backpackCapacity, c.bank, c.bootsMultiplayer,
                      c.fogDestroyerSizeMultiplayer, c.miningPickMultiplayer, c.ticketPrice})
        Mix(h, static_cast<uint32_t>(v));
    Mix(h, Bits(level.czasPlanszaSek));
    Mix(h, level.isNextMineReady ? 1 : 0);
    if (Player* miner = level.player()) {
        Mix(h, Bits(miner->transform().position().x));
        Mix(h, Bits(miner->transform().position().y));
    }
    // No route mixes in 0, an empty one 1 and one of five cells 6, so finishing a route and
    // dropping it are told apart.
    if (Grid* grid = level.grid())
        Mix(h, grid->path ? grid->path->size() + 1 : 0);
    return h;
}

// Reads the level without changing it. Everything Apply restores has to be taken here, and the two
// must agree on list order.
MineSave MineKeeper::Capture(GameplayManager& level) const {
    engine::Scene& scene = level.gameObject()->scene();
    MineSave s;
    s.mine = level.nrPoziomu;
    s.scene = scene.name();
    Grid* grid = level.grid();
    if (grid) {
        s.gridSizeX = grid->gridSizeX;
        s.gridSizeY = grid->gridSizeY;
    }
    s.layout = layout_;
    s.blockCount = static_cast<uint32_t>(blocks_.size());
    s.fogCount = static_cast<uint32_t>(fog_.size());
    s.serial = serial_;
    s.buildRandom = buildRandom_;
    s.random = engine::Random::SaveState();
    s.counters = Manager::Instance().counters();
    s.timeLeft = level.czasPlanszaSek;
    s.ticketPaid = level.isNextMineReady;
    // Held to 0 to 1 second: a pass that is late by a frame, say 1.02, is saved as 1.
    s.countdownElapsed = std::clamp(level.countdownElapsed(), 0.0, 1.0);
    const engine::TimeState& clock = engine::RunContext::Current().time();
    s.stepPhase = std::clamp(clock.fixedAccumulator, 0.0, 1.0);
    s.bankClicked = level.isBankClicked();
    s.shopClicked = level.isShopClicked();
    s.wozClicked = level.isWozClicked();
    if (Player* miner = level.player()) {
        s.miner = miner->transform().position();
        // Only the sign is kept: an x scale of -1.4 is saved as -1, and 0 counts as 1.
        s.minerFacing = miner->transform().localScale().x < 0.0f ? -1.0f : 1.0f;
    }
    if (engine::Camera* cam = engine::Camera::main())
        s.camera = cam->transform().position();
    if (CameraControll* follow = level.cameraControll()) {
        s.cameraApproachX = follow->ApproachingX();
        s.cameraApproachY = follow->ApproachingY();
    }
    s.travelDestination = level.travelDestination;
    const GameplayManager::MinerPose pose = level.minerPose();
    s.minerRunning = pose.running;
    s.minerDigging = pose.digging;
    s.minerState = pose.state;
    s.minerStateTime = pose.stateTime;
    s.dig.digTime = level.digTime;
    if (std::optional<GameplayManager::DigUnderWay> dig = level.digUnderWay()) {
        // The test for a null block comes first because dug blocks read null in the list: a
        // settling dig would otherwise match the first of them.
        const auto block = std::find_if(blocks_.begin(), blocks_.end(), [&](const Ref<GameObject>& b) {
            return dig->block && b.get() == dig->block;
        });
        // A block the mine was not built with cannot be named in the save: that dig begins again.
        if (dig->settling || block != blocks_.end()) {
            s.dig.underWay = true;
            s.dig.settling = dig->settling;
            // The place in the built list, counted from 0: the third block is saved as 2.
            s.dig.block = dig->settling ? 0 : static_cast<uint32_t>(block - blocks_.begin());
            s.dig.left = dig->left;
            s.dig.ladderAfter = dig->plan.isLadderAfrerNeeded;
            s.dig.ladderNow = dig->plan.isLadderNowNeeded;
            s.dig.ladderBeforeLadder = dig->plan.isLadderBeforeLadderNeeded;
            s.dig.ladderUpEmpty = dig->plan.isLadderUpEmptyNeeded;
            s.dig.blockingLeftRight = dig->plan.isBlockingLeftRightNeeded;
        }
    }

    // One flag for each built block, gone when its Ref reads null: of three blocks with the middle
    // one dug, the flags are no, yes, no.
    s.blocksGone.resize(blocks_.size());
    for (size_t n = 0; n < blocks_.size(); ++n)
        s.blocksGone[n] = blocks_[n].get() == nullptr;
    s.fogGone.resize(fog_.size());
    for (size_t n = 0; n < fog_.size(); ++n)
        s.fogGone[n] = fog_[n].get() == nullptr;
    if (GameObject* parent = level.ladderParent())
        for (GameObject* l : parent->transform().children())
            if (!Contains(builtLadders_, l)) {
                const Vector3 p = l->transform().position();
                s.ladders.push_back({p.x, p.y});
            }
    for (GameObject* m : Markers(scene, markerName_))
        if (!Contains(builtMarkers_, m)) {
            const Vector3 p = m->transform().position();
            const MineSave::Point at{p.x, p.y};
            // A dig begun again after a resume (its block not one the mine was built with) closes the same
            // cell again: keep one mark per cell.
            if (std::find(s.markers.begin(), s.markers.end(), at) == s.markers.end())
                s.markers.push_back(at);
        }
    for (Foots* f : scene.FindObjectsOfType<Foots>()) {
        const Vector3 p = f->transform().position();
        // Keeps the angle within one turn with its sign: 450 becomes 90, and -90 stays -90.
        float r = std::fmod(f->transform().rotation(), 360.0f);
        s.footprints.push_back({p.x, p.y, r});
    }
    if (grid)
        for (const Grid::KeptNode& n : grid->WaitingNodes())
            s.waitingNodes.push_back({n.cell, n.walkable, n.movementPenalty});
    if (grid && grid->path) {
        s.hasPath = true;
        for (const Node& n : *grid->path)
            s.path.push_back({n.gridX, n.gridY, n.walkable, n.movementPenalty, n.worldPosition});
    }
    // The same search as in Apply, whose pairing relies on its order.
    for (Cloud* c : scene.FindObjectsOfType<Cloud>()) {
        const Vector3 p = c->transform().position();
        s.clouds.push_back({p.x, p.y});
    }
    return s;
}

// The serial goes up before Capture, so the record carries the new number. This only sets the
// record; SaveNow also has the prefs written out.
void MineKeeper::Save(GameplayManager& level) {
    ++serial_;
    PlayerPrefs::SetRecord(MineSave::kRecord, Capture(level).Encode());
    saveRequested_ = false;
    sinceSave_ = 0.0f;
    lastSignature_ = Signature(level);
}

// The frame's last word on the mine. The first call after a resume only finishes the resume; later
// ones decide whether to save.
void MineKeeper::OnMineLateUpdate(GameplayManager& level) {
    if (ended_)
        return;
    if (finishResume_) {
        finishResume_ = false;
        // The fog remover started this frame from the stored lamp level; a lamp bought with coins in
        // this mine is put back on top of it.
        engine::Scene& scene = level.gameObject()->scene();
        if (FowDestroyer* lamp = scene.FindObjectOfType<FowDestroyer>()) {
            Manager& m = Manager::Instance();
            // The lamp is rebuilt step by step from the stored level: with 2 stored and 4 in the
            // save, the counter is set to 2 and two steps are added; with 2 and 2 none is. A saved
            // level below the stored one changes nothing.
            const int32_t stored = PrefsManager::GetFogDestroyerSizeMultiplayer();
            if (lampLevel_ >= stored) {
                m.SetFogDestroyerSizeMultiplayer(stored);
                for (int32_t n = stored; n < lampLevel_; ++n)
                    lamp->AddFogDestroySize();
            }
        }
        // The miner's animation has played this frame's step already: its state goes on from the saved time.
        level.SetMinerPose(minerPose_);
        // The camera followed the miner once already this frame, from where the scene placed it.
        if (engine::Camera* cam = engine::Camera::main())
            cam->transform().SetPosition(camera_);
        if (CameraControll* follow = level.cameraControll())
            follow->SetApproaching(cameraApproach_.first, cameraApproach_.second);
        // Taken again after the last restored values, so that the resume itself does not count as
        // a change.
        lastSignature_ = Signature(level);
        return;
    }
    // The time keeps adding up while nothing changes, so once the interval has passed the first
    // change is saved without another full wait. The signature is worked out only after the
    // interval, or not at all when a save was requested.
    sinceSave_ += engine::Time::deltaTime();
    const bool due = saveRequested_ || (sinceSave_ >= kSaveInterval && Signature(level) != lastSignature_);
    if (!due || !Settled(level))
        return;
    // A save while the miner walks waits for a step's seam, the frame it stands on a cell.
    Grid* grid = level.grid();
    Player* miner = level.player();
    // A dig stops the walk, so a miner with a route who is digging does not count as walking. A
    // requested save does not wait for the cell either, only for Settled; until then the request
    // stays set.
    const bool walking = grid && grid->path && !grid->path->empty() && level.canMoveOn();
    if (!saveRequested_ && walking && miner && !OnCell(miner->transform().position()))
        return;
    Save(level);
}

// Refused while a resume is unfinished: lamp, pose and camera are not back yet, and the
// half-restored mine would replace the good record.
void MineKeeper::SaveNow(GameplayManager& level) {
    if (ended_ || finishResume_ || !Settled(level))
        return;
    Save(level);
    PlayerPrefs::Save();
}

// The flag goes with the deletion: without it the next late update could write the record anew. A
// caller that carries on with a mine must clear it afterwards.
void MineKeeper::EndMine() {
    ended_ = true;
    saveRequested_ = false;
    PlayerPrefs::DeleteRecord(MineSave::kRecord);
}

}  // namespace game
