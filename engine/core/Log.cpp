/*
 * Sends messages to stderr, an optional file and registered listeners, under one mutex in a
 * process-wide state. Log, LogWarning and LogError go through Write, where the minimum level and
 * the escaping apply to the two text outputs only; listeners receive each entry as it was passed
 * in. LogCapture is built on such a listener: it collects entries from its construction to its
 * destruction, so that code can check what was logged in between.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    LogType minimum = LogType::Info;
    bool toStderr = true;
    std::FILE* file = nullptr;
    int nextId = 1;
    std::vector<std::pair<int, std::function<void(const LogEntry&)>>> listeners;
};

LogState& State() {
    static LogState s;
    return s;
}

const char* TypeName(LogType t) {
    switch (t) {
    case LogType::Info:
        return "info";
    case LogType::Warning:
        return "warning";
    case LogType::Error:
        return "error";
    }
    return "?";
}

std::string Timestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    int ms = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
    return buf;
}

// Messages carry text from files, the command line and the network: a newline in it would
// forge a log line of its own, and escape codes would reach the terminal. Control characters
// (C0 but tab, DEL, and the C1 range in UTF-8) are written as \n, \r or \xNN.
std::string Escaped(std::string_view m) {
    // 0xc2 only marks a candidate: the C1 controls are c2 80 to c2 9f in UTF-8, while c2 a3 is a
    // pound sign. A message with that byte skips the shortcut, and the loop below decides.
    auto needs = [](unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f || c == 0xc2; };
    if (std::none_of(m.begin(), m.end(), [&](char c) { return needs((unsigned char)c); }))
        return std::string(m);
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(m.size() + 16);
    for (size_t i = 0; i < m.size(); ++i) {
        unsigned char c = (unsigned char)m[i];
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if ((c < 0x20 && c != '\t') || c == 0x7f) {
            // Escape, 0x1b, becomes \x1b: the high nibble is 1, the low one 11, which is b.
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else if (c == 0xc2 && i + 1 < m.size() && (unsigned char)m[i + 1] >= 0x80 &&
                   (unsigned char)m[i + 1] < 0xa0) {
            unsigned char c1 = (unsigned char)m[++i];
            out += "\\u00";
            out += kHex[c1 >> 4];
            out += kHex[c1 & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

} // namespace

void Debug::Write(LogType type, std::string_view message) {
    LogState& s = State();
    LogEntry entry{type, std::string(message)};
    std::lock_guard lock(s.mutex);
    if (type >= s.minimum && (s.toStderr || s.file)) {
        std::string text = Escaped(message);
        if (s.toStderr) std::fprintf(stderr, "[%s] %.*s\n", TypeName(type), int(text.size()), text.data());
        if (s.file) {
            std::fprintf(s.file, "[%s] [%s] %.*s\n", Timestamp().c_str(), TypeName(type), int(text.size()),
                         text.data());
            // Flushed after each line, so that what was logged before a crash is not lost in the
            // buffer.
            std::fflush(s.file);
        }
    }
    // Listeners run on the logging thread with the mutex held, so one must not log, or add or
    // remove listeners: std::mutex is not recursive. They get the unescaped message at every
    // level, even below the minimum.
    for (auto& [id, fn] : s.listeners)
        fn(entry);
}

void Debug::Log(std::string_view m) {
    Write(LogType::Info, m);
}
void Debug::LogWarning(std::string_view m) {
    Write(LogType::Warning, m);
}
void Debug::LogError(std::string_view m) {
    Write(LogType::Error, m);
}

void Debug::SetMinimumLevel(LogType level) {
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

LogType Debug::MinimumLevel() {
    std::lock_guard lock(State().mutex);
    return State().minimum;
}

void Debug::SetStderr(bool on) {
    std::lock_guard lock(State().mutex);
    State().toStderr = on;
}

bool Debug::OpenFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The old file is closed first, so a failed open leaves file logging off. An empty path just
    // closes it and counts as success.
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

int Debug::AddListener(std::function<void(const LogEntry&)> listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Ids are not reused, so removing an old one can't hit a newer listener.
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Debug::RemoveListener(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](auto& p) { return p.first == id; });
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
};

LogCapture::LogCapture() : _state(new State) {
    State* st = _state;
    // Takes the capture's mutex inside the log's; the query methods take only the capture's, so
    // the two can't deadlock.
    _id = Debug::AddListener([st](const LogEntry& e) {
        std::lock_guard lock(st->mutex);
        st->entries.push_back(e);
    });
}

LogCapture::~LogCapture() {
    // The order matters: RemoveListener waits for the log mutex, so once it returns no Write is
    // still using the state deleted next.
    Debug::RemoveListener(_id);
    delete _state;
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(_state->mutex);
    return _state->entries;
}

bool LogCapture::Contains(std::string_view text, LogType type) const {
    std::lock_guard lock(_state->mutex);
    for (auto& e : _state->entries)
        if (e.type == type && e.message.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(_state->mutex);
    for (auto& e : _state->entries)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogType type) const {
    std::lock_guard lock(_state->mutex);
    int n = 0;
    for (auto& e : _state->entries)
        n += e.type == type;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(_state->mutex);
    _state->entries.clear();
}

} // namespace engine
