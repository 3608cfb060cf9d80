/*
 * Keeps the last kHistory frame samples in a ring and, after a successful WriteCsv, also appends a
 * line per recorded frame to a file. Both belong to an engine module that Record fills and Recent
 * and Last read. Write errors don't stop the recording; they are remembered and logged when the
 * file closes, at shutdown or before a new one opens.
 */
#include "engine/core/FrameStats.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

struct FrameStatsState {
    std::vector<FrameSample> ring;
    size_t next = 0;
    std::FILE* csv = nullptr;
    std::string csvPath;
    bool writeFailed = false;

    ~FrameStatsState() { CloseCsv(); }

    void CloseCsv() {
        if (!csv) return;
        bool failed = writeFailed || std::ferror(csv) != 0;
        // Output is buffered, so a full disk may show only when fclose flushes; its result counts
        // too.
        if (std::fclose(csv) != 0) failed = true;
        csv = nullptr;
        if (failed) Debug::LogError("Frame stats: writing " + csvPath + " failed; the file is incomplete");
    }
};

FrameStatsState& S() {
    return Engine::Get().Module<FrameStatsState>();
}

} // namespace

bool FrameStats::WriteCsv(Engine& engine, const std::string& path, std::string* error) {
    FrameStatsState& s = engine.Module<FrameStatsState>();
    s.CloseCsv();
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    if (std::fprintf(f, "%s\n", kCsvHeader) < 0) {
        if (error) *error = std::strerror(errno);
        std::fclose(f);
        return false;
    }
    s.csv = f;
    s.csvPath = path;
    s.writeFailed = false;
    engine.AddHook(EnginePhase::Shutdown, 2000, [] { S().CloseCsv(); });
    return true;
}

void FrameStats::Record(const FrameSample& sample) {
    FrameStatsState& s = S();
    if (s.ring.size() < kHistory) {
        s.ring.push_back(sample);
    } else {
        s.ring[s.next] = sample;
    }
    // While the ring fills, next equals its size; the 240th sample wraps it to 0, and from then on
    // it marks the oldest slot.
    s.next = (s.next + 1) % kHistory;
    if (s.csv) {
        // A negative interval leaves its field empty, as in 0,4.000,,12,900, so the columns still
        // match the header.
        int n = sample.intervalMs < 0.0
                    ? std::fprintf(s.csv, "%d,%.3f,,%d,%d\n", sample.frame, sample.workMs, sample.draws,
                                   sample.triangles)
                    : std::fprintf(s.csv, "%d,%.3f,%.3f,%d,%d\n", sample.frame, sample.workMs,
                                   sample.intervalMs, sample.draws, sample.triangles);
        if (n < 0) s.writeFailed = true;
    }
}

std::vector<FrameSample> FrameStats::Recent() {
    const FrameStatsState& s = S();
    if (s.ring.size() < kHistory) return s.ring;
    std::vector<FrameSample> out;
    out.reserve(kHistory);
    out.insert(out.end(), s.ring.begin() + long(s.next), s.ring.end());
    out.insert(out.end(), s.ring.begin(), s.ring.begin() + long(s.next));
    return out;
}

const FrameSample* FrameStats::Last() {
    const FrameStatsState& s = S();
    if (s.ring.empty()) return nullptr;
    // One step back without going below zero: with next at 0, (0 + 239) % 240 is slot 239.
    return &s.ring[(s.next + kHistory - 1) % kHistory];
}

} // namespace engine
