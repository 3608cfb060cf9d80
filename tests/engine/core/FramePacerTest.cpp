// The frame pacer's schedule against a clock the test moves: even deadlines whatever the
// sleeps' lateness, a restart (not a burst) after an overrun, free running (no period, or work
// longer than it), and trusting the driver's vertical sync only while the swaps really wait.
#include "engine/core/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using namespace std::chrono_literals;

namespace {

using TimePoint = FramePacer::TimePoint;
using Duration = FramePacer::Duration;

// Sleeps wake `oversleep` late (as the system's do); a step of the spin takes `pauseCost`.
class FakeTimer final : public FramePacer::Timer {
public:
    TimePoint now{1s};
    Duration oversleep = 400us;
    Duration pauseCost = 20us;
    std::vector<TimePoint> sleptUntil;
    int pauses = 0;

    TimePoint Now() override { return now; }
    void SleepUntil(TimePoint t) override {
        sleptUntil.push_back(t);
        if (t > now) now = t + oversleep;
    }
    void Pause() override {
        ++pauses;
        now += pauseCost;
    }
};

constexpr Duration kPeriod = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(1.0 / 60.0));

TEST(FramePacerTest, DeadlinesStayOnAnAbsoluteScheduleAndSleepEndsBeforeThem) {
    FakeTimer timer;
    FramePacer pacer(timer);
    const TimePoint start = pacer.WaitForSlot(kPeriod);
    for (int i = 1; i <= 600; ++i) {
        timer.now += 7ms + (i % 3) * 1ms; // uneven work, always within the slot
        const size_t sleeps = timer.sleptUntil.size();
        TimePoint woke = pacer.WaitForSlot(kPeriod);
        const TimePoint deadline = start + i * kPeriod;
        ASSERT_EQ(pacer.lastDeadline(), deadline) << "frame " << i << ": the late wake-ups do not add up";
        ASSERT_GE(woke, deadline) << "frame " << i;
        ASSERT_LT(woke, deadline + 2 * timer.pauseCost) << "frame " << i << ": spun to the deadline";
        ASSERT_EQ(timer.sleptUntil.size(), sleeps + 1);
        EXPECT_EQ(timer.sleptUntil.back(), deadline - FramePacer::kSpinMargin);
    }
    EXPECT_EQ(pacer.overruns(), 0);
    EXPECT_GT(timer.pauses, 0);
}

TEST(FramePacerTest, AnOverrunRestartsTheScheduleWithoutACatchUpBurst) {
    FakeTimer timer;
    FramePacer pacer(timer);
    TimePoint previous = pacer.WaitForSlot(kPeriod);
    std::vector<Duration> intervals;
    // Work per frame: normal, then three frames longer than their slot, then normal again.
    for (Duration work : {5ms, 5ms, 40ms, 20ms, 17ms, 5ms, 5ms, 5ms}) {
        timer.now += work;
        TimePoint woke = pacer.WaitForSlot(kPeriod);
        intervals.push_back(woke - previous);
        previous = woke;
    }
    EXPECT_EQ(pacer.overruns(), 3);
    // An overrunning frame goes as soon as its work is done...
    EXPECT_EQ(intervals[2], 40ms);
    EXPECT_EQ(intervals[3], 20ms);
    EXPECT_EQ(intervals[4], 17ms);
    // ...and the frames after it get whole slots, never shortened to make up for lost time.
    for (size_t i : {0u, 1u, 5u, 6u, 7u}) {
        EXPECT_GE(intervals[i], kPeriod) << "frame " << i;
        EXPECT_LT(intervals[i], kPeriod + 2 * timer.pauseCost) << "frame " << i;
    }
}

TEST(FramePacerTest, WorkLongerThanThePeriodRunsFreeWithoutWaiting) {
    FakeTimer timer;
    FramePacer pacer(timer);
    TimePoint previous = pacer.WaitForSlot(kPeriod);
    for (int i = 0; i < 120; ++i) {
        const Duration work = 20ms + (i % 4) * 3ms;
        timer.now += work;
        const TimePoint woke = pacer.WaitForSlot(kPeriod);
        // Each frame goes the moment its work is done: the interval is the work, with nothing
        // added and nothing owed to later frames.
        ASSERT_EQ(woke - previous, work) << "frame " << i;
        previous = woke;
    }
    EXPECT_TRUE(timer.sleptUntil.empty());
    EXPECT_EQ(timer.pauses, 0);
    EXPECT_EQ(pacer.overruns(), 120);
    // Light work again: the next frame has a whole slot from the last slow one.
    timer.now += 5ms;
    EXPECT_EQ(pacer.WaitForSlot(kPeriod), previous + kPeriod);
}

TEST(FramePacerTest, NoPeriodRunsFreeAndANewPeriodStartsAfresh) {
    FakeTimer timer;
    FramePacer pacer(timer);
    for (int i = 0; i < 3; ++i) {
        timer.now += 2ms;
        EXPECT_EQ(pacer.WaitForSlot(Duration::zero()), timer.now);
    }
    EXPECT_TRUE(timer.sleptUntil.empty());
    EXPECT_EQ(timer.pauses, 0);

    // Pacing resumes from the frame that asks for it, not from an old deadline.
    const TimePoint resumed = pacer.WaitForSlot(kPeriod);
    timer.now += 3ms;
    EXPECT_GE(pacer.WaitForSlot(kPeriod), resumed + kPeriod);
    // A different period (a new frame-rate target) starts its own schedule.
    timer.now += 3ms;
    const TimePoint at30 = pacer.WaitForSlot(2 * kPeriod);
    EXPECT_EQ(pacer.lastDeadline(), at30);
    timer.now += 3ms;
    pacer.WaitForSlot(2 * kPeriod);
    EXPECT_EQ(pacer.lastDeadline(), at30 + 2 * kPeriod);
    EXPECT_EQ(pacer.overruns(), 0);
}

TEST(FramePacerTest, DriverSyncIsTrustedOnlyWhileTheSwapsWait) {
    struct Row {
        const char* what;
        Duration work;     // the frame's work before the wait
        Duration swapWait; // how long the swap itself blocks after it
        int quickEvery;    // every n-th swap returns at once (0: never)
        bool pacesItself;
    } rows[] = {
        {"a display that waits", 6ms, kPeriod - 6ms, 0, false},
        {"a display that waits, now and then returning at once (as after a missed refresh)", 6ms,
         kPeriod - 6ms, 4, false},
        {"a virtual display that accepts the swap interval and ignores it", 6ms, 100us, 0, true},
        {"the same with work close to the period (the frames would run at 76 a second)", 13ms, 100us, 0,
         true},
    };
    for (const Row& r : rows) {
        FakeTimer timer;
        FramePacer pacer(timer);
        pacer.SetDriverSync(true);
        int selfPaced = 0;
        for (int i = 0; i < 40; ++i) {
            timer.now += r.work;
            const size_t sleeps = timer.sleptUntil.size();
            pacer.WaitForSlot(kPeriod);
            if (timer.sleptUntil.size() > sleeps) ++selfPaced;
            timer.now += r.quickEvery && i % r.quickEvery == 0 ? 100us : r.swapWait;
            pacer.Presented(timer.now);
        }
        EXPECT_EQ(!pacer.driverPaces(), r.pacesItself) << r.what;
        if (r.pacesItself) {
            // The first presents show the swap does not wait; every frame after is paced here
            // (the first of them starts the schedule, so it has nothing to wait for).
            EXPECT_EQ(selfPaced, 40 - FramePacer::kUnsyncedPresentsToSelfPace - 2) << r.what;
        } else {
            EXPECT_EQ(selfPaced, 0) << r.what;
        }
    }
    // A new swap interval gives the driver its trust back.
    FakeTimer timer;
    FramePacer pacer(timer);
    pacer.SetDriverSync(true);
    for (int i = 0; i < 10; ++i) {
        pacer.WaitForSlot(kPeriod);
        timer.now += 1ms;
        pacer.Presented(timer.now);
    }
    EXPECT_FALSE(pacer.driverPaces());
    pacer.SetDriverSync(true);
    EXPECT_TRUE(pacer.driverPaces());
}

} // namespace
