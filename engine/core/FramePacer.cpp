#include "engine/core/FramePacer.h"

#include <thread>

namespace engine {

namespace {

class SystemTimer final : public FramePacer::Timer {
public:
    FramePacer::TimePoint Now() override { return FramePacer::Clock::now(); }
    void SleepUntil(FramePacer::TimePoint t) override { std::this_thread::sleep_until(t); }
    void Yield() override { std::this_thread::yield(); }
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
        _timer->Yield();
    _deadline = next;
    return now;
}

FramePacer::Duration FramePacer::Presented(TimePoint at) {
    Duration interval = _presentedOnce ? at - _lastPresent : Duration::zero();
    if (_presentedOnce && _driverSync && _period > Duration::zero() &&
        interval < std::chrono::duration_cast<Duration>(_period * kUnsyncedShare))
        ++_unsyncedPresents;
    _lastPresent = at;
    _presentedOnce = true;
    return interval;
}

void FramePacer::SetDriverSync(bool on) {
    _driverSync = on;
    _unsyncedPresents = 0;
}

} // namespace engine
