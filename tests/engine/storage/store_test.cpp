/*
 * Checks Store from both sides: what it answers in memory, and what a separate SQLite connection
 * or a later reopen finds in prefs.db. The usual path is to open a store in a fresh temporary
 * folder, change keys, flush, destroy the store and open the same folder again. Failures are
 * staged with real means: a second connection that holds the write lock, edited database bytes, or
 * a folder that refuses writes. Where a failure is expected to warn, stderr is captured around it,
 * because the number of lines is often part of the check. Order matters throughout: a store must
 * be destroyed before its file is edited or opened anew.
 */
#include "engine/storage/store.hpp"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/storage/temp_dir.hpp"

namespace {

using engine::Store;
using storage_test::ReadFile;
using storage_test::TempDir;
using storage_test::WriteFile;

/// A second, plain SQLite connection to the store's file: it sees what really reached the disk.
class RawDb {
  public:
    // Opens for reading and writing and creates the file when it is missing, which the "another
    // program's table" damage relies on to build its database.
    explicit RawDb(const std::string& file) { sqlite3_open(file.c_str(), &db_); }
    // SQLite refuses to close a connection that still has open statements, so IntValue finalizes
    // its own before it returns.
    ~RawDb() { sqlite3_close(db_); }
    // A copy would close the same handle a second time.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Gives back SQLite's result code for the caller to check. The connection stays open between
    // calls, so a transaction begun by one Exec keeps its lock until a later Exec ends it.
    int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
    /// The int column of `key`'s row; nothing when there is no row.
    std::optional<int64_t> IntValue(const std::string& key) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db_, "SELECT int_value FROM prefs WHERE key = ?1", -1, &select, nullptr);
        // The length is passed explicitly, so a key is not cut at a NUL byte; SQLITE_TRANSIENT
        // makes SQLite take its own copy of the bytes.
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        std::optional<int64_t> value;
        // Without a matching row the step gives SQLITE_DONE and `value` stays empty, which lets
        // tests tell a deleted row from one that holds 0.
        if (sqlite3_step(select) == SQLITE_ROW)
            value = sqlite3_column_int64(select, 0);
        // Also ends the read, so the next call sees what the store has committed since.
        sqlite3_finalize(select);
        return value;
    }

  private:
    sqlite3* db_ = nullptr;
};

// Counts newline characters, so a message counts only once it is ended: "a\nb" gives 1.
size_t CountLines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Full paths of the databases that were set aside, in whatever order the folder lists them.
// Callers should rely on the count and the contents, not on positions.
std::vector<std::string> CorruptCopies(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // A database may be moved together with its -wal and -shm companions; leaving those out
        // makes one damaged store count as one copy.
        if (name.rfind("prefs.db.corrupt-", 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(entry.path().string());
    }
    return found;
}

/// A cleanly closed store file with enough rows to span several pages.
void WriteSavedStore(const std::string& dataDir, int rows = 400) {
    // Destroyed on return, so the damage steps that follow edit a file that this store no longer
    // has open.
    auto store = Store::Open(dataDir);
    ASSERT_TRUE(store->persistent());
    // The default of 400 rows includes numbers 150 and 250, whose keys the "rows out of key order"
    // damage swaps; a much smaller count would leave that case nothing to swap.
    for (int n = 0; n < rows; ++n)
        store->SetInt("level_stars_with_a_longer_key_" + std::to_string(n), n);
    ASSERT_TRUE(store->Flush());
}

// One key with its expected value. Only the member that fits `isFloat` carries the value; the
// other is zero, which is also what the getter of the wrong type has to return.
struct Sample {
    std::string key;
    bool isFloat;
    int32_t i;
    float f;
};

// Keys and values that are easy to lose on the way to disk: an empty key, quotes and SQL, UTF-8,
// 10,000 characters, the int32 limits, a denormal, an infinity and a NaN. The NUL key is built
// with its length of 10, since a plain literal would stop at "nul". Keys must stay distinct,
// because the round trip compares the number of entries with the number of samples.
std::vector<Sample> Samples() {
    return {
        {"diamonds", false, 42, 0.0f},
        {"", false, -7, 0.0f},
        {"it's \"quoted\"; DROP TABLE prefs; --", false, std::numeric_limits<int32_t>::min(), 0.0f},
        {"złoto_żółć_€_😀", false, std::numeric_limits<int32_t>::max(), 0.0f},
        {std::string(10000, 'k'), false, 123, 0.0f},
        {std::string("nul\0inside", 10), false, 9, 0.0f},
        {"music", true, 0, 0.3f},
        {"denormal", true, 0, std::numeric_limits<float>::denorm_min()},
        {"negative", true, 0, -1234.5678f},
        {"infinite", true, 0, -std::numeric_limits<float>::infinity()},
        {"not a number", true, 0, std::numeric_limits<float>::quiet_NaN()},
    };
}

void ExpectSame(const Store::Entry& entry, const Sample& sample) {
    EXPECT_EQ(entry.key, sample.key);
    // The key is cut to 40 characters so the 10,000-character one does not flood the failure
    // message.
    EXPECT_EQ(entry.isFloat, sample.isFloat) << sample.key.substr(0, 40);
    EXPECT_EQ(entry.i, sample.i) << sample.key.substr(0, 40);
    // Compares bits, because a NaN is not equal to itself under ==, and an exact round trip is
    // wanted for the other floats too.
    EXPECT_EQ(std::bit_cast<uint32_t>(entry.f), std::bit_cast<uint32_t>(sample.f))
        << sample.key.substr(0, 40);
}

TEST(StoreValues, RoundTripAcrossReopenWithAwkwardKeys) {
    TempDir dir;
    const std::string dataDir = dir.File("not/yet/there");
    const std::vector<Sample> samples = Samples();
    {
        // The inner scope destroys this store before the second one opens, so the values below can
        // only come from the file.
        auto store = Store::Open(dataDir);
        ASSERT_TRUE(store->persistent());
        EXPECT_EQ(store->path(), dataDir + "/prefs.db");
        for (const Sample& s : samples) {
            if (s.isFloat)
                store->SetFloat(s.key, s.f);
            else
                store->SetInt(s.key, s.i);
        }
        ASSERT_TRUE(store->Flush());
        store->SetInt("set after the last flush", 5);  // the destructor still saves it
    }
    auto store = Store::Open(dataDir);
    ASSERT_TRUE(store->persistent());
    // Both getters run on each key: "diamonds" must give 42 as an int and 0.0f as a float, "music"
    // 0 and 0.3f.
    for (const Sample& s : samples) {
        EXPECT_TRUE(store->HasKey(s.key)) << s.key.substr(0, 40);
        EXPECT_EQ(store->GetInt(s.key), s.i) << s.key.substr(0, 40);
        EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat(s.key)), std::bit_cast<uint32_t>(s.f))
            << s.key.substr(0, 40);
    }
    EXPECT_EQ(store->GetInt("set after the last flush"), 5);
    EXPECT_EQ(store->GetInt("nul"), 0) << "a key with a NUL byte must not be cut at it";
    EXPECT_FALSE(store->HasKey("absent"));
    EXPECT_EQ(store->GetInt("absent"), 0);
    EXPECT_EQ(store->GetFloat("absent"), 0.0f);

    std::vector<Sample> expected = samples;
    expected.push_back({"set after the last flush", false, 5, 0.0f});
    // Entries() is expected in key order. std::string compares as unsigned bytes, so the empty key
    // comes first and the UTF-8 key starting with "z" last, after "set after the last flush".
    std::sort(expected.begin(), expected.end(),
              [](const Sample& a, const Sample& b) { return a.key < b.key; });
    const std::vector<Store::Entry> entries = store->Entries();
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t n = 0; n < entries.size(); ++n)
        ExpectSame(entries[n], expected[n]);
    EXPECT_EQ(store->IntegrityCheck(), "ok");
}

TEST(StoreValues, AKeyHoldsOneTypeAndDeletesReachTheFile) {
    TempDir dir;
    // Run twice, on the live store before its flush and on a reopened one, so memory and file must
    // give the same answers.
    auto check = [](Store& store) {
        EXPECT_EQ(store.GetInt("int then float"), 0);
        EXPECT_EQ(store.GetFloat("int then float"), 2.5f);
        EXPECT_EQ(store.GetFloat("float then int"), 0.0f);
        EXPECT_EQ(store.GetInt("float then int"), 7);
        EXPECT_FALSE(store.HasKey("deleted after a flush"));
        EXPECT_FALSE(store.HasKey("deleted before any flush"));
        EXPECT_EQ(store.GetInt("deleted after a flush"), 0);
        EXPECT_TRUE(store.HasKey("deleted then set again"));
        EXPECT_EQ(store.GetInt("deleted then set again"), 3);
    };
    {
        auto store = Store::Open(dir.path());
        store->SetInt("int then float", 5);
        store->SetFloat("float then int", 1.5f);
        store->SetInt("deleted after a flush", 1);
        store->SetInt("deleted then set again", 1);
        ASSERT_TRUE(store->Flush());
        // The key held the int 5 until now. Setting a float replaces the type as well as the
        // value, so GetInt must go back to 0; the next line tries the opposite change.
        store->SetFloat("int then float", 2.5f);
        store->SetInt("float then int", 7);
        store->DeleteKey("deleted after a flush");
        store->SetInt("deleted before any flush", 1);
        // Set and deleted between two flushes: no row was written for this key, and none may
        // appear.
        store->DeleteKey("deleted before any flush");
        // Deleting and setting before the same flush must end in the later state, a row with 3,
        // and not in the pending delete.
        store->DeleteKey("deleted then set again");
        store->SetInt("deleted then set again", 3);
        // Deleting an unknown key must neither fail the next flush nor add an entry.
        store->DeleteKey("never there");
        check(*store);
        ASSERT_TRUE(store->Flush());
    }
    {
        auto store = Store::Open(dir.path());
        check(*store);
        const std::vector<Store::Entry> entries = store->Entries();
        // In key order these are "deleted then set again", "float then int" and "int then float",
        // which is why index 2 below is the float.
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_TRUE(entries[2].isFloat);  // "int then float"
        // The clear and the new key go out in one flush: the old rows must vanish while "after
        // clearing", set later, survives.
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("float then int"));
        store->SetInt("after clearing", 9);
        ASSERT_TRUE(store->Flush());
    }
    auto store = Store::Open(dir.path());
    const std::vector<Store::Entry> entries = store->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "after clearing");
    EXPECT_EQ(entries[0].i, 9);
}

TEST(StoreValues, InMemoryStoreKeepsValuesButNeverClaimsDurability) {
    auto store = Store::InMemory();
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(store->path().empty());
    store->SetInt("diamonds", 3);
    store->SetFloat("music", 0.8f);
    store->DeleteKey("diamonds");
    store->SetInt("help", 1);
    // False means "not on disk", not that something was lost: the values set above still read back
    // below.
    EXPECT_FALSE(store->Flush());
    EXPECT_FALSE(store->HasKey("diamonds"));
    EXPECT_EQ(store->GetFloat("music"), 0.8f);
    EXPECT_EQ(store->GetInt("help"), 1);
    // "music" and "help" remain; "diamonds" was deleted.
    EXPECT_EQ(store->Entries().size(), 2u);
    EXPECT_NE(store->IntegrityCheck(), "ok");
}

TEST(StoreFlush, WritesOnlyTheKeysThatChanged) {
    TempDir dir;
    auto store = Store::Open(dir.path());
    store->SetInt("untouched", 1);
    store->SetInt("rewritten with the same value", 1);
    store->SetInt("changed", 1);
    ASSERT_TRUE(store->Flush());

    // Rows edited behind the store's back show which rows the next flush rewrites.
    RawDb raw(store->path());
    // Puts 99 in all three rows without the store knowing. After the next flush, a row that still
    // shows 99 was not rewritten, while any other number came from the store.
    ASSERT_EQ(raw.Exec("UPDATE prefs SET int_value = 99"), SQLITE_OK);
    // Setting the value the store already holds must not mark the key as changed, so its row is
    // expected to keep the 99.
    store->SetInt("rewritten with the same value", 1);
    store->SetInt("changed", 2);
    store->SetInt("added", 3);
    ASSERT_TRUE(store->Flush());

    EXPECT_EQ(raw.IntValue("untouched"), 99);
    EXPECT_EQ(raw.IntValue("rewritten with the same value"), 99);
    EXPECT_EQ(raw.IntValue("changed"), 2);
    EXPECT_EQ(raw.IntValue("added"), 3);
    EXPECT_TRUE(store->Flush()) << "nothing pending is still durable";
}

TEST(StoreFlush, AFailedFlushKeepsEveryChangeForTheNextOne) {
    TempDir dir;
    auto store = Store::Open(dir.path());
    store->SetInt("kept", 1);
    store->SetInt("doomed", 1);
    ASSERT_TRUE(store->Flush());

    RawDb other(store->path());
    // BEGIN IMMEDIATE takes SQLite's write lock at once, before any row is touched, so the store's
    // flushes fail until the ROLLBACK.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // another writer holds the file
    store->SetInt("kept", 2);
    store->DeleteKey("doomed");
    store->SetFloat("new", 0.5f);
    EXPECT_FALSE(store->savingFails()) << "nothing has failed yet";
    // Two flushes fail in a row, yet a single warning line is expected: a lasting failure must not
    // repeat itself on each attempt.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store->Flush());
    EXPECT_FALSE(store->Flush());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountLines(err), 1u) << err;
    EXPECT_EQ(store->GetInt("kept"), 2) << "a failed flush must not undo the change in memory";
    EXPECT_TRUE(store->savingFails());
    // The deleted key is listed too, since its removal has not reached the file, and the names
    // come in key order.
    EXPECT_EQ(store->UnsavedKeys(), (std::vector<std::string>{"doomed", "kept", "new"}));
    ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);

    // The other connection wrote nothing itself, so the 1 seen here is the row from the first
    // flush, untouched by the failed ones.
    EXPECT_EQ(other.IntValue("kept"), 1);
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->savingFails());
    EXPECT_TRUE(store->UnsavedKeys().empty());
    EXPECT_EQ(other.IntValue("kept"), 2);
    // The row must be gone, not merely zeroed.
    EXPECT_EQ(other.IntValue("doomed"), std::nullopt);
    // Needed before the assignment: that would first open the new store and only then destroy the
    // old one, leaving both on the same file for a while.
    store.reset();
    store = Store::Open(dir.path());
    EXPECT_EQ(store->GetFloat("new"), 0.5f);
    EXPECT_FALSE(store->HasKey("doomed"));
}

// The title screen's demo plays on the player's store: nothing it does may reach the file, even when
// the run dies in the middle of it, and afterwards every value is the player's own again.
TEST(StoreScratch, NothingOfAScratchStretchReachesTheFileAndItsEndPutsTheValuesBack) {
    TempDir dir;
    auto store = Store::Open(dir.path());
    store->SetInt("stars_1", 3);
    store->SetFloat("music", 0.5f);
    store->SetInt("unflushed", 7);  // the player's change just before the demo: saved, not dropped

    store->BeginScratch();
    EXPECT_TRUE(store->scratch());
    // Opened after the stretch began, so the 7 below was written by BeginScratch itself; no Flush
    // was called for it.
    RawDb other(store->path());
    EXPECT_EQ(other.IntValue("unflushed"), 7) << "what the player did before the stretch is saved first";
    store->SetInt("stars_1", 1);
    store->SetInt("stars_2", 2);
    store->DeleteKey("music");
    EXPECT_EQ(store->GetInt("stars_2"), 2) << "values change as usual during the stretch";
    // Flush reports success during the stretch although nothing is written, so code that checks
    // its result behaves as usual. The reads through `other` below show the file unchanged.
    EXPECT_TRUE(store->Flush());
    store->DeleteAll();
    store->SetInt("stars_3", 1);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(other.IntValue("stars_1"), 3);
    EXPECT_EQ(other.IntValue("stars_2"), std::nullopt);
    EXPECT_EQ(other.IntValue("stars_3"), std::nullopt);

    // Brings back deleted and changed keys and drops those added in the stretch: "music" returns,
    // "stars_1" goes from absent to 3, "stars_3" disappears.
    store->EndScratch();
    EXPECT_FALSE(store->scratch());
    EXPECT_EQ(store->GetInt("stars_1"), 3);
    EXPECT_EQ(store->GetFloat("music"), 0.5f);
    EXPECT_FALSE(store->HasKey("stars_2"));
    EXPECT_FALSE(store->HasKey("stars_3"));
    store->SetInt("stars_2", 2);  // play after the stretch is saved again
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(other.IntValue("stars_2"), 2);

    // A run that ends in the middle of a stretch (the process closed or killed) leaves the file as the
    // stretch found it.
    store->BeginScratch();
    store->SetInt("stars_1", 0);
    store->DeleteAll();
    // Destroyed without EndScratch. A store normally saves pending changes when it is destroyed,
    // so this shows that scratch changes are left out of that last save.
    store.reset();
    store = Store::Open(dir.path());
    EXPECT_EQ(store->GetInt("stars_1"), 3);
    EXPECT_EQ(store->GetInt("stars_2"), 2);
    EXPECT_EQ(store->GetFloat("music"), 0.5f);
}

TEST(StoreScratch, ChangesAFailedFlushLeftPendingAreStillWrittenAfterTheStretch) {
    TempDir dir;
    auto store = Store::Open(dir.path());
    store->SetInt("kept", 1);
    ASSERT_TRUE(store->Flush());
    RawDb other(store->path());
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // another writer holds the file
    store->SetInt("kept", 2);
    testing::internal::CaptureStderr();
    store->BeginScratch();  // its first flush fails: the change stays pending
    // Ends the capture and drops the expected warning; its text is not under test here.
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);
    // Three values now exist for this key: 1 in the file, 2 pending from before the stretch, 5 as
    // scratch. The flush must leave the 1 alone.
    store->SetInt("kept", 5);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(other.IntValue("kept"), 1);
    store->EndScratch();
    // Back to the pending 2, neither the scratch 5 nor the file's 1, and still marked as unsaved
    // so that the next flush writes it.
    EXPECT_EQ(store->GetInt("kept"), 2);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(other.IntValue("kept"), 2);
}

// One way to spoil a store. `make` gets a new folder and the path of prefs.db in it, and must
// leave the damaged file there with no connection open; `name` labels failures in the loop.
struct Damage {
    const char* name;
    std::function<void(const std::string& dataDir, const std::string& file)> make;
};

TEST(StoreOpen, MovesADamagedFileAsideAndStartsFresh) {
    const Damage damages[] = {
        {"garbage bytes with a log beside them",
         [](const std::string&, const std::string& file) {
             // A fixed pattern rather than random bytes, so each run sees the same file: it starts
             // 13, 151, 38, which cannot pass for SQLite's header text.
             std::string bytes(5000, '\0');
             for (size_t n = 0; n < bytes.size(); ++n)
                 bytes[n] = static_cast<char>((n * 7919u + 13u) % 251u);
             WriteFile(file, bytes);
             // The log has to move along with the database, or it would lie beside the fresh file;
             // the -wal comparison further down checks this.
             WriteFile(file + "-wal", "leftover log");
         }},
        {"database cut in half",
         [](const std::string& dataDir, const std::string& file) {
             WriteSavedStore(dataDir);
             // The header stays intact but speaks of more pages than the file still holds.
             std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
         }},
        {"header cut short",
         [](const std::string& dataDir, const std::string& file) {
             WriteSavedStore(dataDir);
             // SQLite's header takes 100 bytes, so 60 cannot hold a whole one.
             std::filesystem::resize_file(file, 60);
         }},
        {"damaged pages",
         [](const std::string& dataDir, const std::string& file) {
             WriteSavedStore(dataDir);
             std::string bytes = ReadFile(file);
             // Makes sure the page overwritten next exists and is not the last one, counting in
             // pages of 4096 bytes.
             ASSERT_GT(bytes.size(), 4u * 4096u);
             // Overwrites bytes 8192 to 12287, the third page. The header on the first page stays
             // good, so the damage shows only when the content is examined.
             std::fill(bytes.begin() + 2 * 4096, bytes.begin() + 3 * 4096, '\x5a');
             WriteFile(file, bytes);
         }},
        {"a schema format from the future in the header",
         [](const std::string& dataDir, const std::string& file) {
             WriteSavedStore(dataDir);
             std::string bytes = ReadFile(file);
             bytes[47] = 5;  // bytes 44-47: the schema format number, 1 to 4
             WriteFile(file, bytes);
         }},
        {"a write format from the future in the header",
         [](const std::string& dataDir, const std::string& file) {
             WriteSavedStore(dataDir);
             std::string bytes = ReadFile(file);
             bytes[18] = 3;  // the write format: 1 or 2; SQLite opens anything else read-only
             WriteFile(file, bytes);
         }},
        {"rows out of key order",
         [](const std::string& dataDir, const std::string& file) {
             // Two keys of the same length trade places in the file: every page stays well formed, but
             // the rows are no longer sorted by key.
             WriteSavedStore(dataDir);
             std::string bytes = ReadFile(file);
             // Both texts are 14 characters long, so replacing one by the other moves no other
             // byte of the file.
             const std::string a = "longer_key_150", b = "longer_key_250";
             // The swap needs a placeholder: first 150 becomes a run of \1 bytes, then 250 becomes
             // 150, then the placeholder becomes 250. Replacing 150 by 250 directly would make the
             // two kinds impossible to tell apart.
             for (size_t at = 0; (at = bytes.find(a, at)) != std::string::npos; at += a.size())
                 bytes.replace(at, a.size(), std::string(a.size(), '\1'));
             for (size_t at = 0; (at = bytes.find(b, at)) != std::string::npos; at += b.size())
                 bytes.replace(at, b.size(), a);
             for (size_t at = 0; (at = bytes.find(std::string(a.size(), '\1'), at)) != std::string::npos;
                  at += b.size())
                 bytes.replace(at, b.size(), b);
             WriteFile(file, bytes);
         }},
        {"another program's table",
         [](const std::string&, const std::string& file) {
             // A healthy database, but its `prefs` table lacks the store's columns; it is to be
             // set aside like a damaged one. The connection closes at the end of the lambda,
             // before the store opens the file.
             RawDb raw(file);
             ASSERT_EQ(
                 raw.Exec("CREATE TABLE prefs (name TEXT, blob BLOB); INSERT INTO prefs VALUES ('x', 'y')"),
                 SQLITE_OK);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        TempDir dir;
        const std::string file = dir.File("prefs.db");
        damage.make(dir.path(), file);
        // Read before Open, because afterwards this path holds the new, empty database.
        const std::string before = ReadFile(file);
        const std::optional<std::string> walBefore =
            std::filesystem::exists(file + "-wal") ? std::optional(ReadFile(file + "-wal")) : std::nullopt;

        testing::internal::CaptureStderr();
        auto store = Store::Open(dir.path());
        const std::string err = testing::internal::GetCapturedStderr();

        ASSERT_TRUE(store->persistent());
        EXPECT_TRUE(store->Entries().empty());
        const std::vector<std::string> copies = CorruptCopies(dir.path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(ReadFile(copies[0]) == before) << "the damaged file must be kept as it was";
        if (walBefore) {
            EXPECT_TRUE(ReadFile(copies[0] + "-wal") == *walBefore);
        }
        EXPECT_EQ(CountLines(err), 1u) << err;
        // The copy's path also begins with the file's path, so the space after it is what proves
        // that the original file is named on its own.
        EXPECT_NE(err.find(file + " "), std::string::npos) << err;
        EXPECT_NE(err.find(copies[0]), std::string::npos) << err;

        store->SetInt("fresh", 1);
        ASSERT_TRUE(store->Flush());
        store.reset();
        // The second open must be quiet and make no further copy: the replacement is a sound
        // database, not one that is set aside again at each start.
        testing::internal::CaptureStderr();
        store = Store::Open(dir.path());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(store->GetInt("fresh"), 1);
        EXPECT_EQ(CorruptCopies(dir.path()).size(), 1u);
    }
}

TEST(StoreOpen, SecondDamageOnTheSameSecondGetsItsOwnName) {
    TempDir dir;
    for (int round = 0; round < 2; ++round) {
        // In the second round this overwrites the fresh database made by the first. The round
        // number makes the two contents differ, so the last check can tell that neither copy
        // replaced the other.
        WriteFile(dir.File("prefs.db"),
                  "not a database, round " + std::to_string(round) + std::string(200, '!'));
        testing::internal::CaptureStderr();
        auto store = Store::Open(dir.path());
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(store->persistent());
    }
    const std::vector<std::string> copies = CorruptCopies(dir.path());
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(ReadFile(copies[0]), ReadFile(copies[1]));
}

/// Opens `dataDir`, which cannot be written, and checks the store falls back to memory with one warning.
std::unique_ptr<Store> ExpectInMemoryFallback(const std::string& dataDir) {
    testing::internal::CaptureStderr();
    auto store = Store::Open(dataDir);
    const std::string err = testing::internal::GetCapturedStderr();
    // EXPECT rather than ASSERT throughout, since ASSERT can only return from a void function and
    // this one hands back the store.
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(CountLines(err), 1u) << err;
    EXPECT_NE(err.find("will not be saved"), std::string::npos) << err;

    // A new capture, so the warning from Open is not counted against the calls that follow.
    testing::internal::CaptureStderr();
    store->SetInt("diamonds", 12);
    store->SetFloat("music", 0.25f);
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(store->GetInt("diamonds"), 12);
    EXPECT_EQ(store->GetFloat("music"), 0.25f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the warning is said once, at open";
    return store;
}

TEST(StoreOpen, UnusablePlaceGivesAWorkingInMemoryStore) {
    TempDir dir;
    // A plain file stands where a parent folder is needed, so the data folder below it cannot be
    // created.
    WriteFile(dir.File("plain file"), "x");
    std::filesystem::create_directories(dir.File("holder/prefs.db"));
    // A pipe in the file's place: SQLite would wait on it for ever, holding the start.
    std::filesystem::create_directories(dir.File("piped"));
    ASSERT_EQ(::mkfifo(dir.File("piped/prefs.db").c_str(), 0600), 0);
    for (const std::string& dataDir : {dir.File("plain file/data"), dir.File("holder"), dir.File("piped")}) {
        SCOPED_TRACE(dataDir);
        ExpectInMemoryFallback(dataDir);
    }
    // What stood in the way must be left in place: a folder or a pipe is not a damaged database to
    // move aside.
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("holder/prefs.db")));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.File("piped/prefs.db")));
}

/// Runs `body` where file modes bind: here for a normal user; as root (CI), in a forked child that gives
/// up root for the "nobody" user first. The child's failures are reported on its own output and fail the
/// test through its exit status. `owned` (and what is in it) is handed to that user first.
void WithoutRoot(const std::string& owned, const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    // Without such an account the numeric id 65534 serves for both user and group.
    const passwd* nobody = ::getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    // The recursive iterator does not list its starting folder, so that one is changed separately.
    ASSERT_EQ(::chown(owned.c_str(), uid, gid), 0) << owned;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(owned))
        ASSERT_EQ(::lchown(entry.path().c_str(), uid, gid), 0) << entry.path();
    // Output still buffered here would be copied into the child and printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The order matters: groups and group id can be changed only while still root, so setuid
        // comes last. Exit code 3 keeps a failed switch apart from failed checks, which give 1.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(3);
        body();
        // _exit skips the usual flushing, so failure messages are pushed out by hand. It also
        // skips destructors, which keeps the child from removing the temporary folder the parent
        // still uses.
        std::fflush(nullptr);
        ::_exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged child died, status " << status;
    ASSERT_NE(WEXITSTATUS(status), 3) << "cannot give up root to run as 'nobody'";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the checks run as 'nobody' failed (their messages are above)";
}

TEST(StoreOpen, ReadOnlyFolderKeepsSavedValuesReadable) {
    TempDir dir;
    const std::string dataDir = dir.File("saves");
    {
        auto store = Store::Open(dataDir);
        store->SetInt("saved", 7);
        ASSERT_TRUE(store->Flush());
    }
    const std::string before = ReadFile(dataDir + "/prefs.db");
    // Mode 0500 lets the owner list and enter the folder but not write to it. It still binds after
    // WithoutRoot hands the folder to the other user.
    ASSERT_EQ(::chmod(dataDir.c_str(), 0500), 0);

    WithoutRoot(dir.path(), [&] {
        // Root may write whatever the mode says, so this confirms that the checks below run as a
        // user the mode really stops.
        ASSERT_NE(::access(dataDir.c_str(), W_OK), 0) << "the folder must be read-only for this user";
        auto store = ExpectInMemoryFallback(dataDir);
        EXPECT_EQ(store->GetInt("saved"), 7) << "what was saved before still reads";
        // Destroying the store comes first, so that a write on closing would show up in the
        // comparison.
        store.reset();
        EXPECT_TRUE(ReadFile(dataDir + "/prefs.db") == before);
        EXPECT_TRUE(CorruptCopies(dataDir).empty());
    });
}

TEST(StoreOpen, DefaultDataDirIsTheUsersPreferenceFolder) {
    TempDir dir;
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied, because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    // The variable is restored right after this call and before the checks, so a failing check
    // cannot leave it changed for later tests.
    const std::string dataDir = Store::DefaultDataDir();
    if (previous)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");

    // rfind from position 0 tests for a prefix; the added slash asks for a folder inside the data
    // home, not the data home itself.
    EXPECT_EQ(dataDir.rfind(dir.path() + "/", 0), 0u) << dataDir;
    EXPECT_NE(dataDir.find("tarrowby"), std::string::npos) << dataDir;
    auto store = Store::Open(dataDir);
    EXPECT_TRUE(store->persistent());
}

}  // namespace
