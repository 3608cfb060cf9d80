// FramePacer: spaces a windowed game's presents evenly. It keeps an absolute schedule (each
// deadline is the previous one plus the period, so the time a frame wakes late is not added to
// the next), sleeps to a little before the deadline and spins on the clock for the rest. A
// frame whose work overruns its slot starts the schedule again from its own present: the
// frames after it are paced normally, never sent in a burst to catch up, and work that is
// always longer than the period runs free, with no wait at all.
//
// The spin never gives the core away: on a busy machine a thread that yields can lose the CPU
// for a whole scheduler slice, several milliseconds. For the same reason the system timer asks
// the kernel, once per pacing thread, for a short time slice (a latency hint any process may
// give on Linux), so that waking from the sleep preempts whatever else runs on the core.
//
// When the display paces the swap itself (vertical sync that the driver honours), the pacer
// does not wait; it only watches that the swaps really do wait, and paces by itself once a run
// of presents shows they do not (virtual displays accept a swap interval and ignore it).
#pragma once

#include <chrono>

namespace engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using Duration = Clock::duration;
    using TimePoint = Clock::time_point;

    /// Where the pacer reads the time and waits; the real clock unless a test injects one.
    class Timer {
    public:
        virtual ~Timer() = default;
        virtual TimePoint Now() = 0;
        /// Blocks the calling thread until about t (it may wake late).
        virtual void SleepUntil(TimePoint t) = 0;
        /// One step of a spin: a moment on the CPU without giving the core to another thread.
        virtual void Pause() = 0;
    };

    /// How far before a deadline the sleep ends; the rest is spun (sleeps wake late).
    static constexpr Duration kSpinMargin = std::chrono::milliseconds(1);
    /// The time slice the system timer asks for its thread (see the banner).
    static constexpr Duration kLatencySlice = std::chrono::milliseconds(1);
    /// Presents closer together than this share of the period show that the swap does not wait.
    static constexpr double kUnsyncedShare = 0.9;
    /// After this many such presents in a row the driver's vertical sync is no longer trusted
    /// (an odd short interval, as after a missed refresh, does not count against it).
    static constexpr int kUnsyncedPresentsToSelfPace = 8;

    FramePacer();
    explicit FramePacer(Timer& timer);

    /// Waits for the end of this frame's slot, called after the frame's work and before its
    /// present. period <= 0 runs free (no wait); a new period starts the schedule afresh.
    /// Returns the time the wait ended.
    TimePoint WaitForSlot(Duration period);

    /// Call right after the present. Returns the interval since the previous present (zero for
    /// the first).
    Duration Presented(TimePoint at);

    /// The driver took the swap interval: the swap waits for the display, so WaitForSlot does
    /// not, unless the presents show otherwise (then the pacer keeps to the period itself until
    /// the next call). A new swap interval resets the watch.
    void SetDriverSync(bool on);
    /// Whether the swap is trusted to pace the frames (see SetDriverSync).
    bool driverPaces() const { return _driverSync && !_selfPacing; }

    /// Frames whose work overran their slot (each restarted the schedule).
    long overruns() const { return _overruns; }
    /// The deadline of the last paced frame (the epoch before the first).
    TimePoint lastDeadline() const { return _deadline; }

private:
    Timer* _timer;
    Duration _period{0};
    TimePoint _deadline{};
    bool _scheduled = false;
    bool _driverSync = false;
    /// Short presents in a row while the driver is trusted; the run that ends the trust.
    int _unsyncedPresents = 0;
    bool _selfPacing = false;
    TimePoint _lastPresent{};
    bool _presentedOnce = false;
    long _overruns = 0;
};

} // namespace engine
