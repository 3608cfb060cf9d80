// The analytics store: events of each service in their own table, written from the queue,
// nothing lost at close, a file that is not a database refused.
#include "services/analytics/AnalyticsStore.h"

#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using services::AnalyticsStore;

namespace {

/// Runs a query and returns the rows, each column joined with '|'.
std::vector<std::string> Query(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    // A read-only open sees the file as another program would and does not create one that is
    // missing; the caller then gets an empty list.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                if (i) row += "|";
                auto* text = sqlite3_column_text(st, i);
                row += text ? reinterpret_cast<const char*>(text) : "NULL";
            }
            rows.push_back(row);
        }
    }
    // Also reached with a null statement when the query did not compile, which SQLite accepts as a
    // no-op.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

TEST(AnalyticsStoreTest, EachServiceGetsItsTableWithTimeNameAndJsonParameters) {
    // Declared before the store, so it is destroyed after it, and the store has closed its file
    // before the directory goes away.
    testsupport::TempDir dir;
    const std::string db = dir.File("analytics.db");
    AnalyticsStore store;
    std::string error;
    ASSERT_TRUE(store.Open(db, &error)) << error;
    EXPECT_TRUE(store.Record("analytics", "Level_Start", {{"level", 3}}));
    EXPECT_TRUE(store.Record("game_analytics", "Complete:Level_3", {{"duration", 41}}));
    // Both kinds of quote have to come back unchanged, so the name must not be pasted raw into the
    // SQL.
    EXPECT_TRUE(store.Record("analytics", "it's \"quoted\"")); // no parameters: {}
    // Record only queues the event; a query without this flush could miss rows.
    store.Flush();
    EXPECT_EQ(Query(db, "SELECT name, parameters FROM analytics ORDER BY id"),
              (std::vector<std::string>{"Level_Start|{\"level\":3}", "it's \"quoted\"|{}"}));
    EXPECT_EQ(Query(db, "SELECT json_extract(parameters, '$.duration') FROM game_analytics"),
              (std::vector<std::string>{"41"}));
    auto times = Query(db, "SELECT time FROM analytics");
    ASSERT_EQ(times.size(), 2u);
    // 10 characters of date, the T, 12 of time with milliseconds and the Z make 24.
    EXPECT_EQ(times[0].size(), 24u) << times[0]; // 2026-12-25T00:46:38.123Z
    EXPECT_EQ(times[0].back(), 'Z');
    // Write-ahead mode is stored in the database file, which is why a separate connection can see
    // it.
    EXPECT_EQ(Query(db, "PRAGMA journal_mode"), (std::vector<std::string>{"wal"}));
    EXPECT_EQ(store.FailedWrites(), 0);
}

TEST(AnalyticsStoreTest, CloseWritesEverythingQueuedAndReopeningAppends) {
    testsupport::TempDir dir;
    const std::string db = dir.File("analytics.db");
    {
        AnalyticsStore store;
        ASSERT_TRUE(store.Open(db));
        for (int i = 0; i < 500; ++i)
            store.Record("attribution", "event", {{"i", i}});
    } // the destructor flushes
    // The count shows that no event was lost, and the maximum of 499 that the last one queued was
    // written too.
    EXPECT_EQ(Query(db, "SELECT count(*), max(json_extract(parameters, '$.i')) FROM attribution"),
              (std::vector<std::string>{"500|499"}));
    AnalyticsStore again;
    ASSERT_TRUE(again.Open(db));
    again.Record("attribution", "later");
    again.Close();
    // The table already exists on the second open and is kept: 500 + 1 rows.
    EXPECT_EQ(Query(db, "SELECT count(*) FROM attribution"), (std::vector<std::string>{"501"}));
}

TEST(AnalyticsStoreTest, TheLogStaysShortOverManyRuns) {
    // Each run's first open reads the log back whole: it must not grow with the runs.
    testsupport::TempDir dir;
    const std::string db = dir.File("analytics.db");
    const int runs = 200;
    // The store goes out of scope in each round, so every run is a full open, write and close.
    for (int i = 0; i < runs; ++i) {
        AnalyticsStore store;
        ASSERT_TRUE(store.Open(db));
        store.Record("analytics", "run", {{"i", i}});
    }
    EXPECT_EQ(Query(db, "SELECT count(*) FROM analytics"), (std::vector<std::string>{std::to_string(runs)}));
    std::error_code ec;
    auto logBytes = std::filesystem::file_size(db + "-wal", ec);
    // Fails as well if the log file is gone, so the size check below does not pass on a missing
    // file.
    ASSERT_FALSE(ec) << ec.message();
    // 64 pages and the transaction that crossed them, with their frame headers.
    EXPECT_LE(logBytes, 80u * (4096 + 24)) << "the log grew with every run";
}

TEST(AnalyticsStoreTest, RefusesBadServiceNamesAndFilesThatAreNotDatabases) {
    testsupport::TempDir dir;
    AnalyticsStore store;
    ASSERT_TRUE(store.Open(dir.File("analytics.db")));
    // The service name becomes a table name, which SQL cannot take as a bound parameter, so Record
    // has to check it: empty names, a leading digit, spaces, quotes and hyphens are refused.
    for (const char* bad : {"", "1abc", "a b", "x\"; DROP TABLE analytics; --", "a-b"})
        EXPECT_FALSE(store.Record(bad, "e")) << bad;
    store.Close();
    // A closed store reports the event as not taken and does not queue it for a later open.
    EXPECT_FALSE(store.Record("analytics", "after close"));

    std::ofstream(dir.File("text.db")) << "this is not a database, and it is long enough to have a header";
    std::string error;
    AnalyticsStore other;
    EXPECT_FALSE(other.Open(dir.File("text.db"), &error));
    EXPECT_NE(error.find("text.db"), std::string::npos) << error;
    std::ifstream kept(dir.File("text.db"));
    std::string first;
    // Reads only the first word, enough to show that the failed open did not write its own header
    // over the text.
    kept >> first;
    EXPECT_EQ(first, "this"); // left as it was
}

} // namespace
