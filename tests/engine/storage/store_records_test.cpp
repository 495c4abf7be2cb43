// Records: whole blobs kept beside the values (a mine in progress), written in the same transaction,
// checked against the checksum written with them, and left out of the value listing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "engine/storage/store.hpp"
#include "tests/engine/storage/temp_dir.hpp"

namespace {

using engine::Store;
using storage_test::TempDir;

/// Runs one statement on the store's file from outside the store (a tool or a damaged disk would).
void Poke(const std::string& file, const std::string& sql) {
    // sqlite3_open creates a missing file, which lets a test plant a foreign database before any
    // Store has opened the directory. A failed ASSERT returns from this helper only, not from the
    // calling test.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // The message is allocated by sqlite3_exec and stays null on success; sqlite3_free accepts
    // null, so no check is needed.
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST(StoreRecords, KeptAcrossReopeningApartFromTheValues) {
    TempDir dir;
    // Bytes of every value, a NUL among them, and an empty record.
    std::string blob(70'000, '\0');
    // 31 shares no factor with 256, so any 256 consecutive positions hold every byte value once: n
    // = 0 gives 0, n = 1 gives 31, n = 9 gives 279 % 256 = 23.
    for (size_t n = 0; n < blob.size(); ++n)
        blob[n] = static_cast<char>(n * 31 % 256);
    {
        auto store = Store::Open(dir.path());
        ASSERT_TRUE(store->persistent());
        store->SetInt("level_stars_1", 3);
        store->SetRecord("mine", blob);
        store->SetRecord("empty", "");
        EXPECT_EQ(*store->GetRecord("mine"), blob) << "readable before the flush";
        ASSERT_TRUE(store->Flush());
        // The records are already flushed at this point, so the second flush commits only the
        // clearing of the values, and reopening shows whether the records were spared.
        store->DeleteAll();
        ASSERT_TRUE(store->Flush());
    }
    auto store = Store::Open(dir.path());
    ASSERT_NE(store->GetRecord("mine"), nullptr) << "DeleteAll clears the values only";
    EXPECT_EQ(*store->GetRecord("mine"), blob);
    ASSERT_NE(store->GetRecord("empty"), nullptr);
    EXPECT_EQ(*store->GetRecord("empty"), "");
    EXPECT_TRUE(store->Entries().empty()) << "records never show among the values";
    EXPECT_EQ(store->GetRecord("other"), nullptr);
    EXPECT_TRUE(store->DamagedRecords().empty());

    store->DeleteRecord("mine");
    EXPECT_EQ(store->GetRecord("mine"), nullptr);
    ASSERT_TRUE(store->Flush());
    // Closes the store first, so the check below reads what reached the file and not what was held
    // in memory.
    store.reset();
    EXPECT_EQ(Store::Open(dir.path())->GetRecord("mine"), nullptr) << "a deleted record stays deleted";
}

TEST(StoreRecords, ChangedBytesAreDamageAndCanBeSetAside) {
    TempDir dir;
    {
        auto store = Store::Open(dir.path());
        store->SetRecord("mine", "the mine as it was");
        ASSERT_TRUE(store->Flush());
    }
    const std::string file = dir.path() + "/prefs.db";
    // Cut short, and changed in place with its length kept: neither matches the checksum any more.
    for (const char* sql :
         {"UPDATE records SET data = substr(data, 1, 5) WHERE name = 'mine'",
          "UPDATE records SET data = CAST('the mine as it wAs' AS BLOB) WHERE name = 'mine'"}) {
        SCOPED_TRACE(sql);
        {
            // Each round writes an intact record again, because the previous one moved mine aside.
            // This store closes with the block, before the file is changed from outside. The first
            // statement leaves "the m", and the second keeps all 18 bytes but turns one a into A,
            // so a length check alone would miss it.
            auto store = Store::Open(dir.path());
            store->SetRecord("mine", "the mine as it was");
            ASSERT_TRUE(store->Flush());
        }
        Poke(file, sql);
        auto store = Store::Open(dir.path());
        EXPECT_EQ(store->GetRecord("mine"), nullptr) << "damaged bytes are never handed out";
        ASSERT_EQ(store->DamagedRecords().size(), 1u);
        EXPECT_EQ(store->DamagedRecords()[0].first, "mine");
        EXPECT_NE(store->DamagedRecords()[0].second.find("checksum"), std::string::npos);
        // Renaming takes the entry off the damaged list at once, but the flush below is what
        // carries it to the file. In the second round mine.aside exists already, and the same name
        // is still expected back.
        EXPECT_EQ(store->SetRecordAside("mine"), "mine.aside");
        EXPECT_TRUE(store->DamagedRecords().empty());
        ASSERT_TRUE(store->Flush());
        store.reset();
        auto again = Store::Open(dir.path());
        EXPECT_EQ(again->GetRecord("mine"), nullptr);
        ASSERT_NE(again->GetRecord("mine.aside"), nullptr) << "what was found is kept for a later look";
        EXPECT_EQ(again->IntegrityCheck(), "ok");
    }
}

TEST(StoreRecords, ScratchPlayLeavesTheRecordAsItWas) {
    TempDir dir;
    auto store = Store::Open(dir.path());
    store->SetRecord("mine", "before the demo");
    // The value set just before is not flushed yet, so it has to outlast the scratch phase as a
    // pending change. A flush during scratch reports success and the scratch values stay readable,
    // but EndScratch brings back "before the demo" and drops the demo record. The reopened file
    // must show the same.
    store->BeginScratch();
    store->SetRecord("mine", "the demo's mine");
    store->SetRecord("demo", "only in the demo");
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(*store->GetRecord("mine"), "the demo's mine");
    store->EndScratch();
    EXPECT_EQ(*store->GetRecord("mine"), "before the demo");
    EXPECT_EQ(store->GetRecord("demo"), nullptr);
    ASSERT_TRUE(store->Flush()) << "the change made before the demo is still written";
    store.reset();
    auto again = Store::Open(dir.path());
    ASSERT_NE(again->GetRecord("mine"), nullptr);
    EXPECT_EQ(*again->GetRecord("mine"), "before the demo");
    EXPECT_EQ(again->GetRecord("demo"), nullptr);
}

TEST(StoreRecords, InMemoryStoreKeepsRecordsForTheRun) {
    auto store = Store::InMemory();
    store->SetRecord("mine", "x");
    ASSERT_NE(store->GetRecord("mine"), nullptr);
    store->DeleteRecord("mine");
    EXPECT_EQ(store->GetRecord("mine"), nullptr);
    // The record was deleted just above, and a missing name gives an empty string instead of a new
    // name.
    EXPECT_EQ(store->SetRecordAside("mine"), "") << "nothing to set aside";
}

TEST(StoreRecords, ATableOfThatNameWrittenBySomethingElseIsNotOurFile) {
    TempDir dir;
    const std::string file = dir.path() + "/prefs.db";
    // Same table name but other columns, planted before the first Open. The store must still come
    // up persistent, and the write and flush below show that its own records table is usable.
    Poke(file, "CREATE TABLE records (id INTEGER PRIMARY KEY, note TEXT)");
    auto store = Store::Open(dir.path());
    EXPECT_TRUE(store->persistent()) << "moved aside and started fresh";
    store->SetRecord("mine", "x");
    EXPECT_TRUE(store->Flush());
}

}  // namespace
