/*
 * Keeps a bounded history of log lines for the console. Attach routes the engine log into Add,
 * which parses each line before taking the lock, then stores it and drops the oldest lines over
 * capacity. The per-level counts change under the same mutex as the entries, so the two agree for
 * every reader.
 */
#include "engine/console/ConsoleLog.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {
// Folds any type value above 2 into the last slot, so the three-element count array is never
// indexed past its end.
size_t Level(LogType t) {
    return std::min<size_t>(size_t(t), 2);
}

bool ContainsNoCase(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) return true;
    auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(), [](char a, char b) {
        // The casts matter because tolower is undefined for negative char values other than EOF.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != haystack.end();
}
} // namespace

bool ConsoleFilter::Matches(const ConsoleEntry& e) const {
    bool level = e.type == LogType::Error ? error : e.type == LogType::Warning ? warning : info;
    return level && ContainsNoCase(e.plain, search);
}

ConsoleLog::ConsoleLog(size_t capacity) : _capacity(std::max<size_t>(capacity, 1)) {}

ConsoleLog::~ConsoleLog() {
    // The listener captures this, so it must be removed before the object goes.
    Detach();
}

void ConsoleLog::Attach() {
    // A second listener would store every line twice.
    if (_listener) return;
    _listener = Debug::AddListener([this](const LogEntry& e) { Add(e.type, e.message); });
}

void ConsoleLog::Detach() {
    if (!_listener) return;
    Debug::RemoveListener(_listener);
    _listener = 0;
}

void ConsoleLog::Add(LogType type, std::string_view message) {
    ConsoleEntry e;
    e.type = type;
    e.message = std::string(message);
    e.spans = ParseRichText(message);
    for (const RichSpan& s : e.spans)
        e.plain += s.text;
    std::lock_guard lock(_mutex);
    _entries.push_back(std::move(e));
    ++_counts[Level(type)];
    while (_entries.size() > _capacity) {
        // With capacity 2, a third line evicts the first and lowers that line's count, so Count
        // covers only kept lines.
        --_counts[Level(_entries.front().type)];
        _entries.pop_front();
    }
}

void ConsoleLog::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
    _counts[0] = _counts[1] = _counts[2] = 0;
}

size_t ConsoleLog::size() const {
    std::lock_guard lock(_mutex);
    return _entries.size();
}

size_t ConsoleLog::Count(LogType type) const {
    std::lock_guard lock(_mutex);
    return _counts[Level(type)];
}

void ConsoleLog::ForEachVisible(const ConsoleFilter& filter,
                                const std::function<void(const ConsoleEntry&)>& f) const {
    std::lock_guard lock(_mutex);
    for (const ConsoleEntry& e : _entries)
        if (filter.Matches(e)) f(e);
}

} // namespace engine
