#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The player's saved values: 32-bit ints and floats under string keys, kept in memory and written to
/// SQLite (`<dataDir>/prefs.db`) in one transaction per Flush. Every Get/Set is a hash lookup; only
/// Flush touches the disk. Main thread only.
class Store {
  public:
    /// One stored value, as listed by Entries().
    struct Entry {
        std::string key;
        bool isFloat = false;
        int32_t i = 0;
        float f = 0.0f;
    };

    /// Opens (or creates) `<dataDir>/prefs.db`, creating the folder if needed. Never throws: a damaged
    /// file is moved aside and a fresh store starts; a folder or file that cannot be written leaves a
    /// working in-memory store (persistent() is false). Each of these says so in one line on stderr.
    static std::unique_ptr<Store> Open(const std::string& dataDir);
    /// A store that lives in memory only (tests, tools, runs without a data folder).
    static std::unique_ptr<Store> InMemory();
    /// The per-user folder of the game's data (SDL's preference path), or "./tarrowby-data" without one.
    static std::string DefaultDataDir();

    /// Flushes what is still dirty, then closes the database.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    /// The int under `key`; 0 when absent or when the key holds a float.
    int32_t GetInt(std::string_view key) const;
    /// Stores an int under `key`, replacing a value of either type.
    void SetInt(std::string_view key, int32_t value);
    /// The float under `key`; 0.0f when absent or when the key holds an int.
    float GetFloat(std::string_view key) const;
    /// Stores a float under `key`, replacing a value of either type.
    void SetFloat(std::string_view key, float value);
    /// Whether `key` holds a value of either type.
    bool HasKey(std::string_view key) const;
    /// Removes `key` (nothing happens when it is absent).
    void DeleteKey(std::string_view key);
    /// Removes every key.
    void DeleteAll();

    /// Writes every change since the last successful flush in one transaction. True only when the data
    /// is durable; on failure the changes stay pending for the next call. Nothing pending costs a branch.
    bool Flush() { return pending_ ? FlushPending() : persistent_; }

    /// Starts a stretch of play that must leave no trace (the title screen's demo): the values stay as
    /// they are and can be changed as usual, but nothing is written to the file until EndScratch, which
    /// puts back the values of this moment. A run killed meanwhile leaves the file as it was here.
    void BeginScratch();
    /// Ends the stretch begun by BeginScratch: every value is again what it was then (changes still
    /// waiting to be written from before it are written by the next flush). Nothing happens outside one.
    void EndScratch();
    /// True between BeginScratch and EndScratch.
    bool scratch() const { return scratch_.has_value(); }

    /// Every stored value, sorted by key.
    std::vector<Entry> Entries() const;
    /// SQLite's full integrity check of the file: "ok" when sound, else its findings, one per line.
    std::string IntegrityCheck();
    /// True while saving fails: the last flush could not write the file (a full disk, a file that went
    /// read-only). The changes wait for the next flush that works.
    bool savingFails() const { return flushFailureReported_; }
    /// The keys whose latest change is not yet in the file, sorted; "(every key removed)" first when a
    /// DeleteAll waits too.
    std::vector<std::string> UnsavedKeys() const;
    /// True when values are saved to a file; false for an in-memory store.
    bool persistent() const { return persistent_; }
    /// The database file; empty for an in-memory store.
    const std::string& path() const { return path_; }

  private:
    struct Slot {
        int32_t i = 0;
        float f = 0.0f;
        bool isFloat = false;
        bool present = true;  ///< false: deleted, the row is removed at the next flush
        bool dirty = false;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    using Map = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;
    enum class OpenResult { kOk, kDamaged, kUnwritable };

    Store() = default;
    Slot& Write(std::string_view key);
    void MarkDirty(Map::value_type& node);
    bool FlushPending();
    bool WriteTransaction(std::string& error);
    OpenResult OpenDatabase(const std::string& file, std::string& reason);
    bool LoadRows(std::string& reason);
    void LoadReadOnly(const std::string& file);
    void CloseDatabase();

    /// What BeginScratch saw: the values (with their dirty marks) and whether a clear was pending.
    struct Saved {
        Map cache;
        bool clearAll = false;
    };

    Map cache_;
    std::optional<Saved> scratch_;
    std::vector<Map::value_type*> dirty_;  ///< nodes changed since the last flush (node addresses are stable)
    bool clearAll_ = false;                ///< DeleteAll ran since the last flush
    bool pending_ = false;                 ///< something waits for a flush
    bool persistent_ = false;
    bool flushFailureReported_ = false;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
