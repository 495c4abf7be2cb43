#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/store.hpp"

namespace {

/// A store on a real file in a fresh temp folder, removed afterwards.
class FileStore {
  public:
    FileStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarrowby-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            dir_ = pattern;
        store_ = engine::Store::Open(dir_.empty() ? "./tarrowby-bench-data" : dir_);
    }
    ~FileStore() {
        store_.reset();
        std::error_code error;
        if (!dir_.empty())
            std::filesystem::remove_all(dir_, error);
    }
    engine::Store& operator*() { return *store_; }
    engine::Store* operator->() { return store_.get(); }

  private:
    std::string dir_;
    std::unique_ptr<engine::Store> store_;
};

/// A store holding the keys a real save has: levels, stars, upgrades, settings.
void FillLikeASave(engine::Store& store) {
    for (int level = 1; level <= 30; ++level) {
        store.SetInt("level_unclocked_" + std::to_string(level), 1);
        store.SetInt("level_stars_" + std::to_string(level), level % 4);
    }
    store.SetInt("diamonds", 17);
    store.SetFloat("music", 0.3f);
    store.SetInt("sound", 1);
    store.Flush();
}

void BM_StoreGetInt(benchmark::State& state) {
    FileStore store;
    FillLikeASave(*store);
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetInt("diamonds"));
}
BENCHMARK(BM_StoreGetInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StoreSetInt(benchmark::State& state) {
    FileStore store;
    FillLikeASave(*store);
    int32_t value = 0;
    for (auto _ : state)
        store->SetInt("diamonds", ++value);  // a new value each time: the write is real, not skipped
    store->Flush();
}
BENCHMARK(BM_StoreSetInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StoreFlushNothingDirty(benchmark::State& state) {
    FileStore store;
    FillLikeASave(*store);
    for (auto _ : state)
        benchmark::DoNotOptimize(store->Flush());
}
BENCHMARK(BM_StoreFlushNothingDirty)->Repetitions(5)->ReportAggregatesOnly(true);

/// One busy frame: ten keys changed, then the end-of-frame flush (one transaction on a real file).
void BM_StoreFlush10Dirty(benchmark::State& state) {
    FileStore store;
    FillLikeASave(*store);
    std::vector<std::string> keys;
    for (int n = 1; n <= 10; ++n)
        keys.push_back("level_stars_" + std::to_string(n));
    int32_t value = 0;
    for (auto _ : state) {
        ++value;
        for (const std::string& key : keys)
            store->SetInt(key, value);
        if (!store->Flush())
            state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_StoreFlush10Dirty)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
