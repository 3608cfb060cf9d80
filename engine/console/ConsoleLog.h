// ConsoleLog: the lines the debug console shows, kept from the engine log (Debug listener),
// with their rich-text runs parsed once, a cap on how many are kept, counts per level, and a
// filter by level and by search text. Lines may arrive from any thread.
#pragma once

#include "engine/console/RichText.h"
#include "engine/core/Log.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

struct ConsoleEntry {
    LogType type = LogType::Info;
    /// The line as logged (with its tags).
    std::string message;
    /// The same without tags (what the search looks at).
    std::string plain;
    std::vector<RichSpan> spans;
};

struct ConsoleFilter {
    bool info = true, warning = true, error = true;
    /// Case-insensitive text the line's plain text must contain ("" matches all).
    std::string search;
    bool Matches(const ConsoleEntry& e) const;
};

class ConsoleLog {
public:
    /// Keeps at most capacity lines (the oldest go first).
    explicit ConsoleLog(size_t capacity = 5000);
    ~ConsoleLog();
    ConsoleLog(const ConsoleLog&) = delete;
    ConsoleLog& operator=(const ConsoleLog&) = delete;

    /// Starts and stops receiving the engine log.
    void Attach();
    void Detach();
    bool attached() const { return _listener != 0; }

    /// Adds a line (any thread).
    void Add(LogType type, std::string_view message);
    void Clear();
    /// Lines kept now, in all and per level.
    size_t size() const;
    size_t Count(LogType type) const;
    /// Calls f for every kept line the filter lets through, oldest first (the log is locked
    /// meanwhile: f must not log).
    void ForEachVisible(const ConsoleFilter& filter, const std::function<void(const ConsoleEntry&)>& f) const;

private:
    size_t _capacity;
    mutable std::mutex _mutex;
    std::deque<ConsoleEntry> _entries;
    size_t _counts[3] = {0, 0, 0};
    int _listener = 0;
};

} // namespace engine
