// Arbitrary bytes as a saved prefs.db (and, after a "\n--wal--\n" line, as its write-ahead log): Open
// either reads the file or sets it aside, and the store it returns saves, reads back and stays sound.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/storage/store.hpp"
#include "tests/fuzz/fuzz_check.hpp"
#include "tests/fuzz/fuzz_support.hpp"

namespace {

constexpr std::string_view kWalMarker = "\n--wal--\n";

/// Empties the data folder: the file of the last input and any copies set aside.
void ClearDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace

using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path dir = fuzzsupport::ScratchDataDir();
    ClearDataDir(dir);
    const size_t marker = input.find(kWalMarker);
    fuzzsupport::WriteFile(dir / "prefs.db", input.substr(0, marker));
    if (marker != std::string_view::npos)
        fuzzsupport::WriteFile(dir / "prefs.db-wal", input.substr(marker + kWalMarker.size()));

    {
        // The folder is writable, so whatever the file held, the store keeps what it is given.
        auto store = engine::Store::Open(dir.string());
        Check(store->persistent(), "a writable folder gives a store that saves");
        std::string previousKey;
        bool first = true;
        for (const engine::Store::Entry& e : store->Entries()) {
            Check(first || previousKey < e.key, "Entries() is sorted by key, without repeats");
            Check(store->HasKey(e.key), "every listed key is there");
            if (e.isFloat)
                Check(
                    store->GetFloat(e.key) == e.f || (std::isnan(e.f) && std::isnan(store->GetFloat(e.key))),
                    "a listed float reads back");
            else
                Check(store->GetInt(e.key) == e.i, "a listed int reads back");
            previousKey = e.key;
            first = false;
        }
        store->SetInt("fuzz_check", 12345);
        Check(store->Flush(), "a flush to a writable folder succeeds");
        Check(store->IntegrityCheck() == "ok", "the file is sound after the flush");
    }
    auto reopened = engine::Store::Open(dir.string());
    Check(reopened->persistent(), "the store reopens from its own file");
    Check(reopened->GetInt("fuzz_check") == 12345, "what was flushed reads back after reopening");
    return 0;
}
