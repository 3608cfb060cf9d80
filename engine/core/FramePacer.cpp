#include "engine/core/FramePacer.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#endif

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace engine {

namespace {

#if defined(__linux__) && defined(SYS_sched_setattr) && defined(SYS_sched_getattr)
// The kernel's sched_attr (glibc has no wrapper for the call). sched_runtime is, for the
// normal policies, the thread's time slice: a shorter one makes a waking thread preempt the
// running one sooner, at no cost to its share of the CPU. Threads the pacing thread starts
// afterwards inherit it, which changes when they run, not how much.
struct KernelSchedAttr {
    uint32_t size;
    uint32_t sched_policy;
    uint64_t sched_flags;
    int32_t sched_nice;
    uint32_t sched_priority;
    uint64_t sched_runtime;
    uint64_t sched_deadline;
    uint64_t sched_period;
    uint32_t sched_util_min;
    uint32_t sched_util_max;
};

void AskForShortSlice() {
    KernelSchedAttr attr{};
    if (syscall(SYS_sched_getattr, 0, &attr, unsigned(sizeof attr), 0u) != 0) return;
    // Real-time or deadline threads are already woken first; leave them be.
    if (attr.sched_policy != SCHED_OTHER && attr.sched_policy != SCHED_BATCH) return;
    attr.size = sizeof attr;
    attr.sched_flags = 0;
    attr.sched_runtime = uint64_t(std::chrono::nanoseconds(FramePacer::kLatencySlice).count());
    // Kernels before EEVDF ignore the slice and succeed; a refusal costs only precision.
    if (syscall(SYS_sched_setattr, 0, &attr, 0u) != 0)
        Debug::Log(std::string("FramePacer: the kernel keeps its own time slice for the frame thread (") +
                   std::strerror(errno) + "); frames may wake late on a busy machine");
}
#else
void AskForShortSlice() {}
#endif

class SystemTimer final : public FramePacer::Timer {
public:
    FramePacer::TimePoint Now() override { return FramePacer::Clock::now(); }
    void SleepUntil(FramePacer::TimePoint t) override {
        thread_local bool hinted = false;
        if (!hinted) {
            hinted = true;
            AskForShortSlice();
        }
        std::this_thread::sleep_until(t);
    }
    void Pause() override {
#if defined(__x86_64__) || defined(__i386__)
        _mm_pause();
#elif defined(__aarch64__) || defined(__arm__)
        asm volatile("yield");
#endif
    }
};

FramePacer::Timer& SystemTimerInstance() {
    static SystemTimer timer;
    return timer;
}

} // namespace

FramePacer::FramePacer() : _timer(&SystemTimerInstance()) {}

FramePacer::FramePacer(Timer& timer) : _timer(&timer) {}

FramePacer::TimePoint FramePacer::WaitForSlot(Duration period) {
    TimePoint now = _timer->Now();
    if (period <= Duration::zero() || driverPaces()) {
        // The schedule starts again when pacing resumes; the period still tells Presented
        // what the display should be keeping to.
        _scheduled = false;
        _period = period > Duration::zero() ? period : Duration::zero();
        return now;
    }
    if (!_scheduled || period != _period) {
        _scheduled = true;
        _period = period;
        _deadline = now;
        return now;
    }
    const TimePoint next = _deadline + period;
    if (now >= next) {
        // The work overran its slot: this frame goes now and the schedule restarts from it.
        ++_overruns;
        _deadline = now;
        return now;
    }
    if (next - now > kSpinMargin) _timer->SleepUntil(next - kSpinMargin);
    while ((now = _timer->Now()) < next)
        _timer->Pause();
    _deadline = next;
    return now;
}

FramePacer::Duration FramePacer::Presented(TimePoint at) {
    Duration interval = _presentedOnce ? at - _lastPresent : Duration::zero();
    if (_presentedOnce && _driverSync && !_selfPacing && _period > Duration::zero()) {
        // Only a run of short intervals shows that the swap does not wait; one that waited
        // (or a frame too slow to tell) ends the run.
        if (interval < std::chrono::duration_cast<Duration>(_period * kUnsyncedShare)) {
            if (++_unsyncedPresents >= kUnsyncedPresentsToSelfPace) _selfPacing = true;
        } else {
            _unsyncedPresents = 0;
        }
    }
    _lastPresent = at;
    _presentedOnce = true;
    return interval;
}

void FramePacer::SetDriverSync(bool on) {
    _driverSync = on;
    _unsyncedPresents = 0;
    _selfPacing = false;
}

} // namespace engine
