// RemoteConfigFetch: the local remote-configuration service. One fetch reads a JSON object of
// values from a file (remote-config.json in the data folder) or from an http:// or https://
// address (libcurl, with a timeout), on a worker thread. The result says whether it
// succeeded, when, and why not; a body that is not a JSON object is a failure that keeps no
// values. Thread-safe: Start once, then poll Done() and read Result() on any thread.
#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace services {

enum class LastFetchStatus { Success, Failure, Pending };
const char* LastFetchStatusName(LastFetchStatus status);

struct RemoteConfigResult {
    LastFetchStatus status = LastFetchStatus::Pending;
    /// The fetched values (an object); empty unless status is Success.
    nlohmann::json values = nlohmann::json::object();
    /// When the fetch ended (UTC text, ISO 8601).
    std::string fetchTime;
    /// Why the fetch failed ("" on success).
    std::string error;
};

class RemoteConfigFetch {
public:
    ~RemoteConfigFetch();
    /// source: a file path, or an http(s) address; timeout in seconds (> 0).
    void Start(const std::string& source, float timeoutSeconds);
    bool Done() const { return _done.load(); }
    RemoteConfigResult Result() const;

    /// Runs one fetch on the calling thread.
    static RemoteConfigResult FetchNow(const std::string& source, float timeoutSeconds);

private:
    std::thread _worker;
    std::atomic<bool> _done{false};
    mutable std::mutex _mutex;
    RemoteConfigResult _result;
};

} // namespace services
