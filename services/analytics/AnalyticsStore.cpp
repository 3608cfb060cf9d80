#include "services/analytics/AnalyticsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace services {

namespace {

/// How long the log may grow (in pages) before a close folds it into the database.
constexpr uintmax_t LogPagesKept = 64;

} // namespace

AnalyticsStore::~AnalyticsStore() {
    Close();
}

bool AnalyticsStore::IsServiceName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    auto word = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (!word(s[0])) return false;
    return std::all_of(s.begin(), s.end(), [&](char c) { return word(c) || (c >= '0' && c <= '9'); });
}

std::string AnalyticsStore::TimeText(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
    std::time_t secs = std::time_t(ms / 1000);
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, int(ms % 1000));
    return buf;
}

bool AnalyticsStore::Open(const std::string& path, std::string* error) {
    Close();
    sqlite3* db = nullptr;
    auto fail = [&](const std::string& what) {
        if (error) *error = path + ": " + what + (db ? std::string(": ") + sqlite3_errmsg(db) : "");
        if (db) sqlite3_close(db);
        return false;
    };
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return fail("cannot open the analytics database");
    sqlite3_busy_timeout(db, 2000);
    // journal_mode answers with the mode in force; anything but "wal" means the file is not
    // a database we can use (or the folder refuses the WAL files).
    sqlite3_stmt* st = nullptr;
    std::string mode;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    if (mode != "wal") return fail("cannot switch the analytics database to write-ahead logging");
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // Closing does not checkpoint the log into the database, and the log file stays between
    // runs: otherwise every start and exit of the game waits for four disk syncs (the log
    // created, its folder, the checkpoint's two), which is most of a headless start. SQLite
    // checkpoints as the log grows and reads it back on the next open; nothing is lost.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int persistWal = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
    std::lock_guard<std::mutex> guard(_mutex);
    _db = db;
    _stop = false;
    _failed = 0;
    _tables.clear();
    _worker = std::thread([this] { Run(); });
    return true;
}

bool AnalyticsStore::IsOpen() const {
    std::lock_guard<std::mutex> guard(_mutex);
    return _db != nullptr;
}

bool AnalyticsStore::Record(const std::string& service, const std::string& name,
                            const nlohmann::json& parameters) {
    if (!IsServiceName(service)) return false;
    Event e{service, TimeText(std::chrono::system_clock::now()), name,
            parameters.is_null() ? "{}"
                                 : parameters.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
    std::lock_guard<std::mutex> guard(_mutex);
    if (!_db) return false;
    _queue.push_back(std::move(e));
    ++_queued;
    _wake.notify_one();
    return true;
}

void AnalyticsStore::Flush() {
    std::unique_lock<std::mutex> lock(_mutex);
    uint64_t target = _queued;
    _written.wait(lock, [&] { return _done >= target || !_db; });
}

void AnalyticsStore::Close() {
    {
        std::lock_guard<std::mutex> guard(_mutex);
        if (!_db) return;
        _stop = true;
        _wake.notify_one();
    }
    if (_worker.joinable()) _worker.join();
    std::lock_guard<std::mutex> guard(_mutex);
    // The next run's first open reads the log back whole, and a checkpoint during a run does
    // not let the log restart once the run that made it has closed: left alone, the log (and
    // the time to open it) would grow with every run. Past a few dozen pages it is folded
    // into the database and emptied here, which costs the disk syncs once in many runs.
    std::error_code ec;
    const char* log = sqlite3_filename_wal(sqlite3_db_filename(_db, "main"));
    if (log && std::filesystem::file_size(log, ec) > LogPagesKept * 4096 && !ec)
        sqlite3_wal_checkpoint_v2(_db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close(_db);
    _db = nullptr;
    _written.notify_all();
}

int AnalyticsStore::FailedWrites() const {
    std::lock_guard<std::mutex> guard(_mutex);
    return _failed;
}

void AnalyticsStore::Run() {
    for (;;) {
        std::deque<Event> batch;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [&] { return _stop || !_queue.empty(); });
            if (_queue.empty() && _stop) return;
            batch.swap(_queue);
        }
        bool ok = WriteBatch(batch);
        std::lock_guard<std::mutex> guard(_mutex);
        if (!ok) _failed += int(batch.size());
        _done += batch.size();
        _written.notify_all();
    }
}

bool AnalyticsStore::EnsureTable(const std::string& service) {
    if (std::find(_tables.begin(), _tables.end(), service) != _tables.end()) return true;
    // The name was checked to be a plain identifier, so quoting it is enough.
    std::string sql = "CREATE TABLE IF NOT EXISTS \"" + service +
                      "\" (id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, name TEXT NOT NULL, "
                      "parameters TEXT NOT NULL)";
    if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    _tables.push_back(service);
    return true;
}

bool AnalyticsStore::WriteBatch(const std::deque<Event>& batch) {
    if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    bool ok = true;
    for (const Event& e : batch) {
        if (!EnsureTable(e.service)) {
            ok = false;
            break;
        }
        std::string sql = "INSERT INTO \"" + e.service + "\" (time, name, parameters) VALUES (?, ?, ?)";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            ok = false;
            break;
        }
        sqlite3_bind_text(st, 1, e.time.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, e.name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, e.parameters.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
        if (!ok) break;
    }
    if (ok) ok = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        _tables.clear(); // a rolled-back CREATE TABLE must be made again
    }
    return ok;
}

} // namespace services
