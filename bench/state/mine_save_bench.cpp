// The mine in progress kept in the store: one save (the mine read, encoded and written to SQLite in the
// end-of-frame transaction) on the largest shipped mine and on a save the size of the largest mine the
// grid allows, and continuing mine 10 from the title screen up to its first paused frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/random.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/store.hpp"
#include "game/gameplay/gameplay_manager.hpp"
#include "game/gameplay/mine_keeper.hpp"
#include "game/state/mine_save.hpp"
#include "game/state/prefs_manager.hpp"

namespace {

/// An engine over the built content with a fresh data folder on disk, removed afterwards.
struct Run {
    std::string dataDir;
    std::unique_ptr<engine::Engine> engine;

    explicit Run(const char* name) {
        dataDir = (std::filesystem::temp_directory_path() / name).string();
        std::filesystem::remove_all(dataDir);
        engine::Engine::Options o;
        o.contentDir = TARROWBY_BUILD_CONTENT_DIR;
        o.dataDir = dataDir;
        o.seed = 5;
        engine = std::make_unique<engine::Engine>(o);
        game::PrefsManager::SetHelpDone(1);
    }
    ~Run() {
        engine.reset();
        std::filesystem::remove_all(dataDir);
    }
    /// Plays `frames` frames of a mine with a few digs behind it, so that the save holds some of each.
    game::GameplayManager* PlayMine(const char* scene) {
        engine->LoadSceneNow(scene);
        for (int i = 0; i < 120; ++i)
            engine->Frame(1.0f / 60.0f);
        return engine->activeScene()->FindObjectOfType<game::GameplayManager>();
    }
};

void BM_MineSaveMine10(benchmark::State& state) {
    Run run("tarrowby-mine-save-bench");
    game::GameplayManager* level = run.PlayMine("01_mine10");
    game::MineKeeper& keeper = game::MineKeeper::Current();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string record = keeper.Capture(*level).Encode();
        bytes = record.size();
        engine::PlayerPrefs::SetRecord(game::MineSave::kRecord, std::move(record));
        engine::PlayerPrefs::Save();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MineSaveMine10)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// A save of a 500 x 500 mine (the grid's limit of 250,000 cells) half dug and half cleared, with a long
/// route, ladders and footprints: its encoding and its write. Reading such a mine's objects is the part
/// the mine-10 figure covers, per cell.
void BM_MineSave250kCells(benchmark::State& state) {
    Run run("tarrowby-mine-save-big-bench");
    game::MineSave s;
    s.scene = "01_mine1";
    s.gridSizeX = 500;
    s.gridSizeY = 500;
    s.blockCount = 250'500;
    s.fogCount = 248'500;
    s.buildRandom = engine::Random::SaveState();
    s.random = s.buildRandom;
    s.counters.backpackCapacity = 10;
    s.counters.fogDestroyerSizeMultiplayer = 1;
    s.counters.backpackCoinPriceMultiplayer = s.counters.bootsCoinPriceMultimpayer = 1;
    s.counters.lampCoinPriceMultiplayer = s.counters.miningPickCoinPriceMultiplayer = 1;
    s.blocksGone.resize(s.blockCount);
    s.fogGone.resize(s.fogCount);
    for (size_t n = 0; n < s.blocksGone.size(); n += 2)
        s.blocksGone[n] = true;
    for (size_t n = 0; n < s.fogGone.size(); n += 2)
        s.fogGone[n] = true;
    for (int n = 0; n < 2000; ++n) {
        s.ladders.push_back({static_cast<float>(n % 500), static_cast<float>(n / 500)});
        s.footprints.push_back({static_cast<float>(n % 500), 3.0f, -90.0f});
        s.path.push_back(
            {n % 500, n / 500, true, 1, {static_cast<float>(n % 500), static_cast<float>(n / 500), 0}});
    }
    s.hasPath = true;
    size_t bytes = 0;
    for (auto _ : state) {
        ++s.serial;
        std::string record = s.Encode();
        bytes = record.size();
        engine::PlayerPrefs::SetRecord(game::MineSave::kRecord, std::move(record));
        engine::PlayerPrefs::Save();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MineSave250kCells)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// Continue on the title screen to the first frame of mine 10 paused as it was saved: the scene load, the
/// mine's build from its saved random state, and the save put back over it.
void BM_ResumeMine10(benchmark::State& state) {
    Run run("tarrowby-mine-resume-bench");
    game::GameplayManager* level = run.PlayMine("01_mine10");
    engine::PlayerPrefs::SetRecord(game::MineSave::kRecord,
                                   game::MineKeeper::Current().Capture(*level).Encode());
    engine::PlayerPrefs::Save();
    const std::string saved = *engine::PlayerPrefs::GetRecord(game::MineSave::kRecord);
    for (auto _ : state) {
        state.PauseTiming();
        run.engine->LoadSceneNow("00_start");
        run.engine->Frame(1.0f / 60.0f);
        engine::PlayerPrefs::SetRecord(game::MineSave::kRecord, saved);
        state.ResumeTiming();
        game::MineKeeper::Current().RequestContinue();
        run.engine->LoadSceneNow("01_mine10");
        run.engine->Frame(1.0f / 60.0f);
        run.engine->Frame(1.0f / 60.0f);
    }
    if (!game::MineKeeper::Current().resumed())
        state.SkipWithError("the mine was not continued");
}
BENCHMARK(BM_ResumeMine10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
