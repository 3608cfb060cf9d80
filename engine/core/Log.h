// The engine log: info, warning and error lines to stderr and to Player.log in the data
// folder, plus capture sinks that tests use to read what was logged.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogType type;
    std::string message;
};

/// The game's entry points to the log, named as the engine's users expect.
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogType type, std::string_view message);

    /// Lines below this level are not written to stderr or the file (captures see all).
    static void SetMinimumLevel(LogType level);
    static LogType MinimumLevel();
    /// Opens (appending) the log file; an empty path closes it. False when it cannot be opened.
    static bool OpenFile(const std::string& path);
    /// Turns the stderr sink on or off (tests keep it on; benchmarks turn it off).
    static void SetStderr(bool on);

    /// A listener gets every line, on the thread that logged it. Returns an id for removal.
    static int AddListener(std::function<void(const LogEntry&)> listener);
    static void RemoveListener(int id);
};

/// Collects every log line while it exists (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    /// True when some line of that type contains the text.
    bool Contains(std::string_view text, LogType type) const;
    bool Contains(std::string_view text) const;
    int Count(LogType type) const;
    void Clear();

private:
    struct State;
    State* _state;
    int _id;
};

} // namespace engine
