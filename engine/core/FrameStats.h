// FrameStats: what each frame cost, as the render module measures it at the present. The
// last few seconds stay in memory (the debug console draws them as a graph); a run can also
// write every frame to a CSV file (cockpit-city --frame-stats FILE), which is how a stutter is
// found afterwards.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace engine {

class Engine;

struct FrameSample {
    int frame = 0;
    /// Milliseconds from the start of the frame until it was ready to present (before pacing).
    /// A paced windowed frame counts its drawing to the end; an unpaced one leaves what the
    /// GPU has not finished to the swap, which the interval holds.
    double workMs = 0.0;
    /// Milliseconds since the previous present; negative for the first frame (no previous one).
    double intervalMs = -1.0;
    /// Draws and triangles of the 3D scene.
    int draws = 0;
    int triangles = 0;
};

class FrameStats {
public:
    /// Frames kept in memory.
    static constexpr size_t kHistory = 240;
    /// The CSV file's first line.
    static constexpr const char* kCsvHeader = "frame,work_ms,interval_ms,draws,triangles";

    /// Writes one line per frame recorded from now on to path (created or truncated), after
    /// the header. False, with the reason in error, when the file cannot be written. The
    /// file is complete when the engine shuts down; a write that failed is logged then.
    static bool WriteCsv(Engine& engine, const std::string& path, std::string* error);

    static void Record(const FrameSample& sample);
    /// The frames kept, oldest first.
    static std::vector<FrameSample> Recent();
    /// The last frame recorded; nullptr before the first.
    static const FrameSample* Last();
};

} // namespace engine
