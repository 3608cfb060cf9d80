// AnalyticsStore: the local analytics back end. Every event goes into one SQLite database
// (analytics.db in the data folder, write-ahead logging), one table per service
// ("analytics", "game_analytics", "attribution"), each row the event's time (UTC, ISO 8601
// with milliseconds), its name and its parameters as a JSON object. Record() only queues
// the event: a worker thread writes the queue in transactions, so a frame never waits on the
// disk. Flush() waits until everything queued so far is written; Close() (and the
// destructor) flushes and stops the worker. Thread-safe.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

namespace services {

class AnalyticsStore {
public:
    AnalyticsStore() = default;
    ~AnalyticsStore();
    AnalyticsStore(const AnalyticsStore&) = delete;
    AnalyticsStore& operator=(const AnalyticsStore&) = delete;

    /// Opens (creating) the database file and starts the worker. False with error set when
    /// the file cannot be opened or is not a database; the store then drops what it is given.
    bool Open(const std::string& path, std::string* error = nullptr);
    bool IsOpen() const;
    /// Queues one event of a service. A service name that is not a plain identifier
    /// ([A-Za-z_][A-Za-z0-9_]*, at most 64 characters) is refused (false).
    bool Record(const std::string& service, const std::string& name, const nlohmann::json& parameters = {});
    /// Waits until every event queued before the call has been written (or failed).
    void Flush();
    /// Flushes, stops the worker and closes the database.
    void Close();
    /// Events that could not be written since Open (a full disk, a locked file).
    int FailedWrites() const;

    static bool IsServiceName(const std::string& service);
    /// The time text of a row: "2026-12-25T00:46:38.123Z".
    static std::string TimeText(std::chrono::system_clock::time_point t);

private:
    struct Event {
        std::string service, time, name, parameters;
    };
    void Run();
    bool WriteBatch(const std::deque<Event>& batch);
    bool EnsureTable(const std::string& service);

    mutable std::mutex _mutex;
    std::condition_variable _wake, _written;
    std::deque<Event> _queue;
    uint64_t _queued = 0, _done = 0;
    bool _stop = false;
    int _failed = 0;
    sqlite3* _db = nullptr;
    std::thread _worker;
    std::vector<std::string> _tables; ///< worker thread only
};

} // namespace services
