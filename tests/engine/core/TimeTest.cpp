// Fixed steps, invoke timers, routines and tasks against scaled and real time.
#include "tests/support/EngineTest.h"

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"

#include <cmath>
#include <stdexcept>

using namespace engine;

namespace {

// Drives the frame loop by hand through Step, engine->Step and Simulate, then reads what the
// callbacks left behind. Counter tallies its calls from the loop, and timers reach its Tick
// through the name that TimeTest registers. The coroutines write into vectors, counters and flags
// passed by reference, so those must outlive the coroutine's last resume. Tests set the time scale
// to 0 to tell the two clocks apart: scaled time stands while unscaled time goes on. The expected
// numbers rest on frames of 1/60 s and fixed steps of 0.02 s.
class Counter : public MonoBehaviour {
public:
    int fixed = 0, ticks = 0, updates = 0;
    std::vector<float> tickTimes;
    void Tick() {
        ++ticks;
        tickTimes.push_back(Time::time());
    }

protected:
    void FixedUpdate() override {
        ++fixed;
        // Inside a fixed step deltaTime reads as the fixed step, not the frame's delta; this is
        // checked on every fixed step of every test that uses a Counter.
        EXPECT_FLOAT_EQ(Time::deltaTime(), Time::fixedDeltaTime());
    }
    void Update() override { ++updates; }
};

class TimeTest : public testsupport::EngineTest {
protected:
    void RegisterTypes() override {
        EngineTest::RegisterTypes();
        // Invoke takes a method name, so Tick has to be registered under that string before a test
        // can schedule it.
        TypeRegistry::Instance().Component<Counter, MonoBehaviour>("Counter").Method("Tick", &Counter::Tick);
    }
    Counter* MakeCounter() { return GameObject::Create("C")->AddComponent<Counter>(); }
};

TEST_F(TimeTest, FixedStepsFollowScaledTimeAndTheMaximumDelta) {
    // 60 fps: 0.0167 s frames give 5 fixed steps per 6 frames (0.1 s).
    Counter* c = MakeCounter();
    Step(1); // Start
    // Drops whatever the first frame added, so the count covers just the next 60 frames: 1 s /
    // 0.02 s = 50.
    c->fixed = 0;
    Step(60);
    EXPECT_EQ(c->fixed, 50) << "one second at 60 fps has 50 fixed steps";

    // 10 fps: 5 fixed steps every frame.
    int before = c->fixed;
    engine->Step(0.1f);
    EXPECT_EQ(c->fixed - before, 5);

    // A 2 s hitch is capped at the maximum delta of 1/3 s: 16 steps, not 100.
    before = c->fixed;
    engine->Step(2.0f);
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 3.0f, 1e-6f);
    // 1/3 s holds 16.67 steps of 0.02 s, so the time left over from earlier frames decides between
    // 16 and 17.
    EXPECT_GE(c->fixed - before, 16);
    EXPECT_LE(c->fixed - before, 17);

    // Time scale 0: no fixed steps, scaled time stands, real time runs.
    Time::SetTimeScale(0.0f);
    before = c->fixed;
    float t = Time::time(), u = Time::unscaledTime();
    // 30 frames of 1/60 s are the 0.5 s that the unscaled clock must show below.
    Step(30);
    EXPECT_EQ(c->fixed, before);
    EXPECT_EQ(Time::time(), t);
    EXPECT_NEAR(Time::unscaledTime() - u, 0.5f, 1e-4f);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
}

TEST_F(TimeTest, BadClockValuesNeverPoisonTheClocks) {
    // A NaN time scale or a frame whose real duration went negative (a clock stepped back)
    // would leave scaled time NaN or running backwards for the rest of the run.
    LogCapture log;
    Counter* c = MakeCounter();
    Step(1);
    Time::SetTimeScale(std::nanf(""));
    EXPECT_TRUE(log.Contains("timeScale", LogType::Error));
    // The rejected value leaves the earlier scale of 1 in place; it is not replaced by 0.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Time::SetTimeScale(INFINITY);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    float t = Time::time();
    engine->Step(-0.5f);
    engine->Step(std::nanf(""));
    // Both bad frames count as zero-length, so time is compared exactly, without a tolerance.
    EXPECT_EQ(Time::time(), t);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    int before = c->fixed;
    // A NaN would survive every later addition, so an ordinary second with its 50 fixed steps
    // shows that none got into the clocks.
    Simulate(1.0f);
    EXPECT_NEAR(Time::time() - t, 1.0f, 1e-3f);
    EXPECT_EQ(c->fixed - before, 50);
}

TEST_F(TimeTest, InvokeRunsOnScaledTimeAndCancels) {
    Counter* c = MakeCounter();
    c->Invoke("Tick", 0.5f);
    EXPECT_TRUE(c->IsInvoking("Tick"));
    // The checks fall at 0.45 s and 0.55 s, clear of the 0.5 s due time on both sides, so frame
    // rounding cannot decide them.
    Simulate(0.45f);
    EXPECT_EQ(c->ticks, 0);
    Simulate(0.1f);
    EXPECT_EQ(c->ticks, 1);
    EXPECT_FALSE(c->IsInvoking("Tick"));

    // Repeating every 0.25 s from 0.1 s; a disabled behaviour keeps its timers.
    c->InvokeRepeating("Tick", 0.1f, 0.25f);
    c->SetEnabled(false);
    Simulate(0.62f); // fires at 0.1, 0.35, 0.6
    // One tick from the single Invoke above plus three from the repeating timer.
    EXPECT_EQ(c->ticks, 4);
    c->CancelInvoke("Tick");
    // Without the cancel the timer would be due again at 0.85 s, well inside this second.
    Simulate(1.0f);
    EXPECT_EQ(c->ticks, 4);

    // Time scale 0 freezes invokes; negative delays count as 0.
    c->Invoke("Tick", -1.0f);
    Time::SetTimeScale(0.0f);
    Simulate(1.0f);
    EXPECT_EQ(c->ticks, 4);
    Time::SetTimeScale(1.0f);
    // The overdue call was held back while time stood still, so it fires in the first frame that
    // runs at scale 1.
    Step();
    EXPECT_EQ(c->ticks, 5);
}

TEST_F(TimeTest, InvokeOfAnUnknownMethodLogsAnErrorAndDoesNothing) {
    LogCapture log;
    Counter* c = MakeCounter();
    c->Invoke("Nope", 0.0f);
    EXPECT_TRUE(log.Contains("Counter.Nope couldn't be called", LogType::Error));
    // Without a name IsInvoking asks about any timer, so the failed call must not have queued one
    // at all.
    EXPECT_FALSE(c->IsInvoking());
}

TEST_F(TimeTest, InvokeStopsWhenTheBehaviourIsDestroyed) {
    Counter* c = MakeCounter();
    c->InvokeRepeating("Tick", 0.0f, 0.1f);
    Step(2);
    Object::Destroy(c->gameObject());
    // Destroy is deferred, so this frame carries it out while the repeating timer still has calls
    // to come.
    Step();
    Simulate(1.0f); // must not touch the destroyed behaviour
    SUCCEED();
}

Routine Waits(std::vector<std::string>& log) {
    log.push_back("begin");
    co_await NextFrame();
    log.push_back("frame");
    co_await WaitForSeconds(1.0f);
    log.push_back("scaled");
    co_await WaitForSecondsRealtime(1.0f);
    log.push_back("real");
}

TEST_F(TimeTest, RoutinesWaitOnScaledAndRealTime) {
    Counter* c = MakeCounter();
    std::vector<std::string> log;
    c->StartCoroutine(Waits(log));
    EXPECT_EQ(log, std::vector<std::string>{"begin"}); // runs to its first wait at once
    Step();
    EXPECT_EQ(log.back(), "frame");
    Time::SetTimeScale(0.0f);
    Simulate(5.0f);
    EXPECT_EQ(log.back(), "frame") << "scaled waits stand still at time scale 0";
    Time::SetTimeScale(1.0f);
    Simulate(1.05f);
    EXPECT_EQ(log.back(), "scaled");
    Time::SetTimeScale(0.0f);
    // The real-time wait began only when the scaled one ended, during the last Simulate, so it
    // needs its own full second here.
    Simulate(1.05f);
    EXPECT_EQ(log.back(), "real") << "real-time waits run at time scale 0";
}

Routine Forever(int& n) {
    for (;;) {
        ++n;
        co_await NextFrame();
    }
}

Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer");
    co_await [](std::vector<std::string>& l) -> Routine {
        l.push_back("inner");
        co_await WaitForSeconds(0.5f);
        l.push_back("inner done");
    }(log);
    log.push_back("outer done");
}

TEST_F(TimeTest, RoutinesStopOnDeactivationNotOnDisable) {
    Counter* c = MakeCounter();
    int n = 0;
    c->StartCoroutine(Forever(n));
    Step(3);
    // One count from the start, which runs to the first wait at once, plus one for each of the
    // three frames.
    EXPECT_EQ(n, 4);
    c->SetEnabled(false);
    Step(2);
    EXPECT_EQ(n, 6) << "disabling the behaviour leaves its routines running";
    c->gameObject()->SetActive(false);
    Step(2);
    EXPECT_EQ(n, 6);
    c->gameObject()->SetActive(true);
    Step(2);
    EXPECT_EQ(n, 6) << "a stopped routine does not come back";
}

// Records the frame before each wait, so the first entry is the frame in which the routine was
// started.
Routine CountFrames(std::vector<int>& frames, int n) {
    for (int i = 0; i < n; ++i) {
        frames.push_back(Time::frameCount());
        co_await NextFrame();
    }
}

Routine WaitZero(std::vector<int>& frames) {
    co_await WaitForSeconds(0.0f);
    frames.push_back(Time::frameCount());
}

TEST_F(TimeTest, ARoutineStartedDuringAFrameResumesInTheNextOne) {
    // Started from Update (before the routine pass) or from outside the loop, a routine's
    // NextFrame and zero-second waits resume one frame later, never in the frame that set them.
    class Starter : public MonoBehaviour {
    public:
        std::vector<int> frames, zero;
        bool done = false;

    protected:
        void Update() override {
            // Update runs in all five frames; the flag keeps it from starting a fresh pair of
            // routines in each.
            if (done) return;
            done = true;
            StartCoroutine(CountFrames(frames, 3));
            StartCoroutine(WaitZero(zero));
        }
    };
    auto* s = GameObject::Create("S")->AddComponent<Starter>();
    Step(5);
    EXPECT_EQ(s->frames, (std::vector<int>{1, 2, 3}));
    // WaitZero records only after its wait: set in frame 1, it resumes in frame 2.
    EXPECT_EQ(s->zero, (std::vector<int>{2}));

    std::vector<int> outside;
    s->StartCoroutine(CountFrames(outside, 2));
    Step(2);
    // Started between frames, the routine records 5, the number of the last finished frame, and
    // then 6 after its NextFrame.
    EXPECT_EQ(outside, (std::vector<int>{5, 6}));
}

TEST_F(TimeTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    Counter* c = MakeCounter();
    std::vector<std::string> log;
    c->StartCoroutine(Outer(log));
    // The nested routine also starts at once, so both entries are there before any frame runs.
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
    Simulate(0.6f);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner", "inner done", "outer done"}));

    // The outer routine goes on in the frame its nested routine ends, not one frame later.
    std::vector<int> frames;
    // The vector comes in as a parameter because a capture would live in the lambda object, which
    // is gone at the end of this statement, while the routine resumes in later frames.
    c->StartCoroutine([](std::vector<int>& f) -> Routine {
        co_await [](std::vector<int>& g) -> Routine {
            co_await NextFrame();
            g.push_back(Time::frameCount());
        }(f);
        f.push_back(Time::frameCount());
    }(frames));
    Step(3);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], frames[1]);
}

TEST_F(TimeTest, AThrowingWaitConditionEndsItsWaitNotTheFrame) {
    LogCapture log;
    Counter* c = MakeCounter();
    bool routineWentOn = false;
    c->StartCoroutine([](bool& wentOn) -> Routine {
        co_await WaitUntil([]() -> bool { throw std::runtime_error("broken condition"); });
        wentOn = true;
    }(routineWentOn));
    bool taskResult = true, taskDone = false;
    auto task = [](bool& result, bool& done) -> Task<> {
        // The first poll returns false and the second throws, so the exception comes from a wait
        // that is already pending. The counter lives in the lambda, hence mutable.
        result = co_await Tasks::WaitUntil([n = 0]() mutable -> bool {
            if (++n > 1) throw std::runtime_error("broken task condition");
            return false;
        });
        done = true;
    }(taskResult, taskDone);
    Step(3);
    EXPECT_TRUE(log.Contains("broken condition", LogType::Error));
    EXPECT_TRUE(log.Contains("broken task condition", LogType::Error));
    EXPECT_FALSE(routineWentOn) << "the routine stops";
    EXPECT_TRUE(taskDone) << "the task goes on";
    EXPECT_EQ(c->updates, 3) << "the frames ran to their end";
}

Task<int> DelayedValue(std::vector<std::string>& log) {
    log.push_back("start");
    // The result is read into a bool first, since a wait's result cannot be tested directly in a
    // condition.
    bool ok = co_await Tasks::Delay(1.0f);
    log.push_back(ok ? "waited" : "stopped");
    co_return 7;
}

Task<int> Chained(std::vector<std::string>& log) {
    int v = co_await DelayedValue(log);
    co_return v * 2;
}

TEST_F(TimeTest, TasksDelayOnUnscaledTimeAndYieldFalseOnShutdown) {
    std::vector<std::string> log;
    // With scaled time stopped, the delay can end only if it counts unscaled time.
    Time::SetTimeScale(0.0f);
    Task<int> t = Chained(log);
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    Simulate(0.9f);
    EXPECT_FALSE(t.IsCompleted());
    // Brings the total to 1.1 s, past the 1 s delay; the inner task then returns 7 and Chained
    // doubles it to 14.
    Simulate(0.2f);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), 14);
    EXPECT_EQ(log.back(), "waited");

    log.clear();
    Task<int> pending = DelayedValue(log);
    engine->Shutdown();
    // Shutdown ends the wait with false and the body still runs to its co_return, so the task
    // completes and is not dropped halfway.
    EXPECT_TRUE(pending.IsCompleted());
    EXPECT_EQ(log.back(), "stopped");
}

} // namespace
