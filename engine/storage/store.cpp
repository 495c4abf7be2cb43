#include "engine/storage/store.hpp"

#include <SDL.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/platform/persistent_files.hpp"

namespace engine {
namespace {

constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;

// A float's bits, so that an unchanged value (-0 and NaN included) is told from a changed one.
uint32_t FloatBits(float f) {
    uint32_t bits = 0;
    static_assert(sizeof bits == sizeof f);
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// The one table. WITHOUT ROWID: the key is the only index a key-value table needs.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, int_value INTEGER, real_value REAL"
    ") WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, type, int_value, real_value FROM prefs";
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO prefs (key, type, int_value, real_value) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kDeleteOne = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

// Records live in a table of their own, so that a blob never shows among the values.
constexpr const char* kCreateRecords =
    "CREATE TABLE IF NOT EXISTS records ("
    "name TEXT PRIMARY KEY NOT NULL, checksum INTEGER NOT NULL, data BLOB NOT NULL"
    ") WITHOUT ROWID";
constexpr const char* kSelectRecords = "SELECT name, checksum, data FROM records";
constexpr const char* kUpsertRecord =
    "INSERT OR REPLACE INTO records (name, checksum, data) VALUES (?1, ?2, ?3)";
constexpr const char* kDeleteRecord = "DELETE FROM records WHERE name = ?1";

/// FNV-1a over the record's bytes: a record changed behind the store's back (or cut short) no longer
/// matches what was written with it.
int64_t Checksum(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return static_cast<int64_t>(h);
}

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (text.empty())
        text = sqlite3_errstr(rc);
    return text;
}

/// Runs a statement without result rows; returns SQLite's code (SQLITE_DONE on success).
int Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc;
}

/// Runs one pragma or statement and returns its first result column of the first row.
int Query(sqlite3* db, const char* sql, std::string& firstValue) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        firstValue = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

bool PathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

/// Renames `file` and its -wal/-shm/-journal companions to a free `<file>.corrupt-<unix time>[-n]`, never
/// replacing an existing file. The companions move too: a fresh database must not replay an old log.
bool MoveAside(const std::string& file, std::string& aside, std::string& error) {
    const std::string stamp = file + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    for (int n = 0; n < 1000; ++n) {
        aside = n == 0 ? stamp : stamp + "-" + std::to_string(n);
        if (PathExists(aside) || PathExists(aside + "-wal") || PathExists(aside + "-shm") ||
            PathExists(aside + "-journal"))
            continue;
        if (std::rename(file.c_str(), aside.c_str()) != 0) {
            error = std::strerror(errno);
            return false;
        }
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            const std::string from = file + suffix;
            if (PathExists(from) && std::rename(from.c_str(), (aside + suffix).c_str()) != 0) {
                error = std::string("cannot move ") + from + ": " + std::strerror(errno);
                return false;
            }
        }
        return true;
    }
    error = "no free name beside it";
    return false;
}

/// Whether `file` is an SQLite file whose header names a write format other than the two SQLite writes
/// (byte 18: 1, rollback journal; 2, write-ahead log). SQLite opens such a file read-only, which here
/// means a damaged header, not a folder that cannot be written.
bool UnknownWriteFormat(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char header[20] = {};
    if (!in.read(header, sizeof header))
        return false;
    return std::memcmp(header, "SQLite format 3", 16) == 0 && header[18] != 1 && header[18] != 2;
}

/// `file:` URI for SQLite, with everything but unreserved characters percent-encoded.
std::string FileUri(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

}  // namespace

std::unique_ptr<Store> Store::InMemory() {
    return std::unique_ptr<Store>(new Store());
}

std::unique_ptr<Store> Store::Open(const std::string& dataDir) {
    std::unique_ptr<Store> store(new Store());
    std::string file = "prefs.db";
    try {
        namespace fs = std::filesystem;
        const fs::path dir(dataDir.empty() ? "." : dataDir);
        file = (dir / "prefs.db").string();
        std::error_code error;
        fs::create_directories(dir, error);
        if (error) {
            Log::Warning("progress will not be saved: cannot create the folder " + dir.string() + " (" +
                         error.message() + ")");
            return store;
        }

        // A pipe or a device in the file's place would hold the start forever: SQLite waits on it.
        if (fs::file_status st = fs::status(file, error); fs::exists(st) && !fs::is_regular_file(st)) {
            Log::Warning("progress will not be saved: " + file +
                         " is not a regular file (a folder, a pipe or a device); it was left untouched");
            return store;
        }

        std::string reason;
        OpenResult result = store->OpenDatabase(file, reason);
        if (result == OpenResult::kDamaged) {
            store->CloseDatabase();
            store->cache_.clear();
            store->records_.clear();
            store->damagedRecords_.clear();
            std::string aside, moveError;
            if (!MoveAside(file, aside, moveError)) {
                Log::Warning("progress will not be saved: " + file + " is damaged (" + reason +
                             ") and could not be moved aside (" + moveError + "); it was left untouched");
                return store;
            }
            Log::Warning("saved progress in " + file + " was damaged (" + reason + "); moved it to " + aside +
                         " and started a fresh store");
            result = store->OpenDatabase(file, reason);
        }
        if (result != OpenResult::kOk) {
            store->CloseDatabase();
            store->cache_.clear();
            store->records_.clear();
            store->damagedRecords_.clear();
            store->LoadReadOnly(file);
            Log::Warning("progress will not be saved: cannot write " + file + " (" + reason + ")");
            return store;
        }
        store->persistent_ = true;
        store->path_ = file;
        return store;
    } catch (const std::exception& e) {
        store->CloseDatabase();
        store->cache_.clear();
        store->records_.clear();
        store->damagedRecords_.clear();
        store->persistent_ = false;
        store->path_.clear();
        Log::Warning("progress will not be saved: cannot open " + file + " (" + e.what() + ")");
        return store;
    }
}

std::string Store::DefaultDataDir() {
    char* path = SDL_GetPrefPath("Tarrowby", "tarrowby");
    if (path == nullptr)
        return "./tarrowby-data";
    std::string result(path);
    SDL_free(path);
    return result;
}

Store::OpenResult Store::OpenDatabase(const std::string& file, std::string& reason) {
    auto fail = [&](int rc) {
        reason = ErrorText(db_, rc);
        return IsDamage(rc) ? OpenResult::kDamaged : OpenResult::kUnwritable;
    };
    int rc = sqlite3_open_v2(file.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc);
    // Until the file is known to be sound, closing must not fold its log into it: a damaged file is
    // moved aside exactly as it was found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Opening may wait briefly for another connection; a frame's flush never waits (it retries instead).
    sqlite3_busy_timeout(db_, 1000);

    // The full check, not the quick one: it also finds rows out of key order and NULLs in NOT NULL
    // columns, which the quick check passes and which would break lookups and writes later. The file is
    // small, so it costs little. A check that cannot even run on the file's content (an unknown schema
    // format in its header, a schema that does not parse: SQLITE_ERROR) means the file is damaged too.
    auto failCheck = [&](int code) {
        if ((code & 0xff) != SQLITE_ERROR)
            return fail(code);
        reason = ErrorText(db_, code);
        return OpenResult::kDamaged;
    };
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr);
    if (rc != SQLITE_OK)
        return failCheck(rc);
    std::string findings;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        if (findings.empty())
            findings = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE)
        return failCheck(rc);
    if (findings != "ok") {
        reason = "integrity check: " + findings.substr(0, 200);
        return OpenResult::kDamaged;
    }

    if (UnknownWriteFormat(file)) {
        reason = "unknown write format in the file header";
        return OpenResult::kDamaged;
    }

    // A table of one of our names written by something else is not our file either; find out before
    // anything below changes the file (the journal mode is written into its header).
    std::string value;
    struct Layout {
        const char* table;
        std::initializer_list<const char*> statements;  // what we run on that table, prepared as a probe
    };
    for (const Layout& layout :
         {Layout{"prefs", {kSelectAll, kUpsert}}, Layout{"records", {kSelectRecords, kUpsertRecord}}}) {
        const std::string exists =
            std::string("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = '") +
            layout.table + "'";
        if ((rc = Query(db_, exists.c_str(), value)) != SQLITE_OK)
            return fail(rc);
        if (value == "0")
            continue;
        for (const char* sql : layout.statements) {
            sqlite3_stmt* probe = nullptr;
            rc = sqlite3_prepare_v2(db_, sql, -1, &probe, nullptr);
            sqlite3_finalize(probe);
            if (rc != SQLITE_OK) {
                reason = "unexpected layout: " + ErrorText(db_, rc);
                return IsDamage(rc) || (rc & 0xff) == SQLITE_ERROR ? OpenResult::kDamaged
                                                                   : OpenResult::kUnwritable;
            }
        }
    }
    if ((rc = Query(db_, "PRAGMA journal_mode=WAL", value)) != SQLITE_OK)
        return fail(rc);
    if ((rc = Query(db_, "PRAGMA synchronous=NORMAL", value)) != SQLITE_OK)
        return fail(rc);
    if ((rc = Query(db_, kCreateTable, value)) != SQLITE_OK)
        return fail(rc);
    if ((rc = Query(db_, kCreateRecords, value)) != SQLITE_OK)
        return fail(rc);
    // A file that opens but refuses writes (read-only file or folder) is found here, not at the first flush.
    if ((rc = Query(db_, "BEGIN IMMEDIATE", value)) != SQLITE_OK)
        return fail(rc);
    if ((rc = Query(db_, "COMMIT", value)) != SQLITE_OK)
        return fail(rc);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        reason = "the file is read-only";
        return OpenResult::kUnwritable;
    }

    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},    {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},        {&upsert_, kUpsert},
        {&deleteOne_, kDeleteOne},       {&deleteAll_, kDeleteAll},
        {&upsertRecord_, kUpsertRecord}, {&deleteRecord_, kDeleteRecord},
    };
    for (const auto& [target, sql] : statements) {
        rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr);
        if (rc != SQLITE_OK)
            return fail(rc);
    }
    if (!LoadRows(reason) || !LoadRecords(reason))
        return IsDamage(sqlite3_errcode(db_)) ? OpenResult::kDamaged : OpenResult::kUnwritable;

    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db_, 0);
    return OpenResult::kOk;
}

namespace {
/// Reads every row of the table into `cache`; returns SQLite's code (SQLITE_DONE when all were read).
template <typename Cache>
int ReadRows(sqlite3* db, Cache& cache) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &select, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const int length = sqlite3_column_bytes(select, 0);
        typename Cache::mapped_type slot;
        if (sqlite3_column_int(select, 1) == kTypeFloat) {
            slot.isFloat = true;
            // SQLite keeps a NaN as NULL; nothing else binds NULL for a float.
            slot.f = sqlite3_column_type(select, 3) == SQLITE_NULL
                         ? std::numeric_limits<float>::quiet_NaN()
                         : static_cast<float>(sqlite3_column_double(select, 3));
        } else {
            const int64_t raw = sqlite3_column_int64(select, 2);
            slot.i = static_cast<int32_t>(std::clamp<int64_t>(raw, std::numeric_limits<int32_t>::min(),
                                                              std::numeric_limits<int32_t>::max()));
        }
        cache.insert_or_assign(std::string(text ? text : "", static_cast<size_t>(length)), slot);
    }
    sqlite3_finalize(select);
    return rc;
}
}  // namespace

bool Store::LoadRows(std::string& reason) {
    const int rc = ReadRows(db_, cache_);
    if (rc == SQLITE_DONE)
        return true;
    reason = ErrorText(db_, rc);
    return false;
}

bool Store::LoadRecords(std::string& reason) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectRecords, -1, &select, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const int nameLength = sqlite3_column_bytes(select, 0);
        const int64_t checksum = sqlite3_column_int64(select, 1);
        const void* data = sqlite3_column_blob(select, 2);
        const int dataLength = sqlite3_column_bytes(select, 2);
        RecordSlot slot;
        if (data && dataLength > 0)
            slot.bytes.assign(static_cast<const char*>(data), static_cast<size_t>(dataLength));
        std::string key(name ? name : "", static_cast<size_t>(nameLength));
        if (Checksum(slot.bytes) != checksum) {
            slot.damaged = true;
            damagedRecords_.emplace_back(
                key, "its checksum does not match its " + std::to_string(slot.bytes.size()) + " bytes");
        }
        records_.insert_or_assign(std::move(key), std::move(slot));
        rc = SQLITE_OK;
    }
    sqlite3_finalize(select);
    if (rc == SQLITE_DONE || rc == SQLITE_OK)
        return true;
    reason = ErrorText(db_, rc);
    return false;
}

void Store::LoadReadOnly(const std::string& file) {
    // The file cannot be written, but what it holds still shows: open it as immutable (no lock, no
    // log files needed). Best effort: whatever cannot be read stays absent.
    if (!PathExists(file))
        return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((FileUri(file) + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) == SQLITE_OK) {
        ReadRows(db, cache_);
    }
    sqlite3_close(db);
}

void Store::CloseDatabase() {
    for (sqlite3_stmt** statement : {&begin_, &commit_, &rollback_, &upsert_, &deleteOne_, &deleteAll_,
                                     &upsertRecord_, &deleteRecord_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

Store::~Store() {
    if (pending_ && db_)
        FlushPending();
    CloseDatabase();
}

int32_t Store::GetInt(std::string_view key) const {
    const auto it = cache_.find(key);
    if (it == cache_.end() || !it->second.present || it->second.isFloat)
        return 0;
    return it->second.i;
}

float Store::GetFloat(std::string_view key) const {
    const auto it = cache_.find(key);
    if (it == cache_.end() || !it->second.present || !it->second.isFloat)
        return 0.0f;
    return it->second.f;
}

bool Store::HasKey(std::string_view key) const {
    const auto it = cache_.find(key);
    return it != cache_.end() && it->second.present;
}

void Store::SetInt(std::string_view key, int32_t value) {
    auto it = cache_.find(key);
    // Sliders write the same value every frame: an unchanged value costs no write.
    if (it != cache_.end() && it->second.present && !it->second.isFloat && it->second.i == value)
        return;
    if (it == cache_.end())
        it = cache_.emplace(std::string(key), Slot{}).first;
    it->second = Slot{.i = value, .f = 0.0f, .isFloat = false, .present = true, .dirty = it->second.dirty};
    MarkDirty(*it);
}

void Store::SetFloat(std::string_view key, float value) {
    auto it = cache_.find(key);
    if (it != cache_.end() && it->second.present && it->second.isFloat &&
        FloatBits(it->second.f) == FloatBits(value))
        return;
    if (it == cache_.end())
        it = cache_.emplace(std::string(key), Slot{}).first;
    it->second = Slot{.i = 0, .f = value, .isFloat = true, .present = true, .dirty = it->second.dirty};
    MarkDirty(*it);
}

void Store::DeleteKey(std::string_view key) {
    const auto it = cache_.find(key);
    if (it == cache_.end() || !it->second.present)
        return;
    if (!db_) {
        cache_.erase(it);
        return;
    }
    it->second.present = false;  // kept until the flush has removed the row
    MarkDirty(*it);
}

void Store::DeleteAll() {
    cache_.clear();
    dirty_.clear();
    if (db_ && !scratch_) {
        clearAll_ = true;
        pending_ = true;
    }
}

void Store::MarkDirty(Map::value_type& node) {
    if (!db_ || scratch_)
        return;  // nothing to write to, or changes that must never reach the file
    if (!node.second.dirty) {
        node.second.dirty = true;
        dirty_.push_back(&node);
    }
    pending_ = true;
}

std::vector<std::string> Store::UnsavedKeys() const {
    std::vector<std::string> keys;
    for (const Map::value_type* node : dirty_)
        keys.push_back(node->first);
    std::sort(keys.begin(), keys.end());
    if (clearAll_)
        keys.insert(keys.begin(), "(every key removed)");
    return keys;
}

bool Store::FlushPending() {
    if (!db_) {
        pending_ = false;
        return false;
    }
    std::string error;
    if (!WriteTransaction(error)) {
        if (!flushFailureReported_) {
            Log::Warning("could not save progress to " + path_ + " (" + error + "); retrying");
            flushFailureReported_ = true;
        }
        return false;
    }
    for (Map::value_type* node : dirty_) {
        node->second.dirty = false;
        if (!node->second.present)
            cache_.erase(cache_.find(node->first));
    }
    dirty_.clear();
    for (const std::string& name : dirtyRecords_) {
        auto it = records_.find(name);
        if (it == records_.end())
            continue;
        it->second.dirty = false;
        if (!it->second.present)
            records_.erase(it);
    }
    dirtyRecords_.clear();
    clearAll_ = false;
    pending_ = false;
    platform::PersistWrittenFiles();
    if (flushFailureReported_) {
        Log::Info("progress is saved again to " + path_);
        flushFailureReported_ = false;
    }
    return true;
}

bool Store::WriteTransaction(std::string& error) {
    int rc = Run(begin_);
    if (rc != SQLITE_DONE) {
        error = ErrorText(db_, rc);
        return false;
    }
    if (clearAll_)
        rc = Run(deleteAll_);
    for (size_t n = 0; n < dirty_.size() && rc == SQLITE_DONE; ++n) {
        const auto& [key, slot] = *dirty_[n];
        sqlite3_stmt* statement = slot.present ? upsert_ : deleteOne_;
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (slot.present) {
            sqlite3_bind_int(statement, 2, slot.isFloat ? kTypeFloat : kTypeInt);
            if (slot.isFloat) {
                sqlite3_bind_null(statement, 3);
                // Exact for every float but the sign of -0.0, which SQLite's REAL column drops.
                sqlite3_bind_double(statement, 4, slot.f);
            } else {
                sqlite3_bind_int(statement, 3, slot.i);
                sqlite3_bind_null(statement, 4);
            }
        }
        rc = Run(statement);
        sqlite3_clear_bindings(statement);
    }
    for (size_t n = 0; n < dirtyRecords_.size() && rc == SQLITE_DONE; ++n) {
        const auto it = records_.find(dirtyRecords_[n]);
        if (it == records_.end())
            continue;
        const std::string& name = it->first;
        const RecordSlot& slot = it->second;
        sqlite3_stmt* statement = slot.present ? upsertRecord_ : deleteRecord_;
        sqlite3_bind_text(statement, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        if (slot.present) {
            sqlite3_bind_int64(statement, 2, Checksum(slot.bytes));
            // A zero-length blob binds as NULL with a null pointer; the column wants bytes.
            sqlite3_bind_blob(statement, 3, slot.bytes.empty() ? "" : slot.bytes.data(),
                              static_cast<int>(slot.bytes.size()), SQLITE_STATIC);
        }
        rc = Run(statement);
        sqlite3_clear_bindings(statement);
    }
    if (rc == SQLITE_DONE)
        rc = Run(commit_);
    if (rc == SQLITE_DONE)
        return true;
    error = ErrorText(db_, rc);
    if (!sqlite3_get_autocommit(db_))
        Run(rollback_);
    return false;
}

void Store::BeginScratch() {
    if (scratch_)
        return;
    Flush();  // what the player did before is saved first; a failed write stays pending and is kept
    scratch_ = Saved{cache_, records_, clearAll_};
    dirty_.clear();
    dirtyRecords_.clear();
    clearAll_ = false;
    pending_ = false;
}

void Store::EndScratch() {
    if (!scratch_)
        return;
    cache_ = std::move(scratch_->cache);
    records_ = std::move(scratch_->records);
    clearAll_ = scratch_->clearAll;
    scratch_.reset();
    // The node addresses changed with the copy: find again what still waits to be written.
    dirty_.clear();
    for (Map::value_type& node : cache_)
        if (node.second.dirty)
            dirty_.push_back(&node);
    dirtyRecords_.clear();
    for (const auto& [name, slot] : records_)
        if (slot.dirty)
            dirtyRecords_.push_back(name);
    pending_ = clearAll_ || !dirty_.empty() || !dirtyRecords_.empty();
}

const std::string* Store::GetRecord(std::string_view name) const {
    const auto it = records_.find(name);
    if (it == records_.end() || !it->second.present || it->second.damaged)
        return nullptr;
    return &it->second.bytes;
}

void Store::SetRecord(std::string_view name, std::string bytes) {
    auto it = records_.find(name);
    if (it == records_.end())
        it = records_.emplace(std::string(name), RecordSlot{}).first;
    const bool dirty = it->second.dirty;
    it->second = RecordSlot{.bytes = std::move(bytes), .present = true, .dirty = dirty, .damaged = false};
    ForgetDamage(name);
    MarkRecordDirty(*it);
}

void Store::DeleteRecord(std::string_view name) {
    const auto it = records_.find(name);
    if (it == records_.end() || !it->second.present)
        return;
    ForgetDamage(name);
    if (!db_) {
        records_.erase(it);
        return;
    }
    it->second.present = false;
    it->second.damaged = false;
    MarkRecordDirty(*it);
}

std::string Store::SetRecordAside(std::string_view name) {
    const auto it = records_.find(name);
    if (it == records_.end() || !it->second.present)
        return {};
    // One kept copy per record: a second damaged save replaces the first one set aside.
    std::string aside = std::string(name) + ".aside";
    std::string bytes = it->second.bytes;
    DeleteRecord(name);
    SetRecord(aside, std::move(bytes));
    return aside;
}

void Store::ForgetDamage(std::string_view name) {
    damagedRecords_.erase(std::remove_if(damagedRecords_.begin(), damagedRecords_.end(),
                                         [&](const auto& d) { return d.first == name; }),
                          damagedRecords_.end());
}

void Store::MarkRecordDirty(RecordMap::value_type& node) {
    if (!db_ || scratch_)
        return;
    if (!node.second.dirty) {
        node.second.dirty = true;
        dirtyRecords_.push_back(node.first);
    }
    pending_ = true;
}

std::vector<Store::Entry> Store::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(cache_.size());
    for (const auto& [key, slot] : cache_) {
        if (slot.present)
            entries.push_back(Entry{key, slot.isFloat, slot.i, slot.f});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return entries;
}

std::string Store::IntegrityCheck() {
    if (!db_)
        return "in memory: no file to check";
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr);
    std::string findings;
    while (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        if (!findings.empty())
            findings += '\n';
        findings += text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE && rc != SQLITE_OK)
        return "error: " + ErrorText(db_, rc);
    return findings;
}

}  // namespace engine
