// Tasks with by-value parameters: finished inside their own start, awaited once, awaited by
// another task and left running with nobody awaiting them. Each frame must be freed exactly
// once and its parameter copies destroyed with it (the sanitizer build shows a stray frame).
#include "tests/support/EngineTest.h"

#include "engine/core/Task.h"

#include <string>
#include <type_traits>
#include <vector>

using namespace engine;

namespace {

/// A by-value parameter on the heap (a long string and a vector) that counts its live copies.
struct Payload {
    static inline int alive = 0;
    std::string name;
    std::vector<int> values;

    Payload(std::string n, std::vector<int> v) : name(std::move(n)), values(std::move(v)) { ++alive; }
    Payload(const Payload& o) : name(o.name), values(o.values) { ++alive; }
    Payload(Payload&& o) noexcept : name(std::move(o.name)), values(std::move(o.values)) { ++alive; }
    Payload& operator=(const Payload&) = delete;
    ~Payload() { --alive; }

    size_t Size() const { return name.size() + values.size(); }
};

Payload MakePayload() {
    return Payload("an impression name well past the small-string buffer", {1, 2, 3, 4});
}
const size_t kPayloadSize = MakePayload().Size();

Task<size_t> SizeNow(Payload p) {
    co_return p.Size();
}

/// Polls until ready, the shape of the SDK's send-when-ready events; ends inside its start
/// when ready is already set.
Task<size_t> SizeWhenReady(Payload p, const bool& ready) {
    while (!ready) {
        bool running = co_await Tasks::Delay(0.5f);
        if (!running) co_return 0;
    }
    co_return p.Size();
}

Task<size_t> SizeAfterDelay(Payload p) {
    bool running = co_await Tasks::Delay(1.0f);
    co_return running ? p.Size() : 0;
}

Task<size_t> Doubled(Payload p, bool waitFirst) {
    size_t n = waitFirst ? co_await SizeAfterDelay(p) : co_await SizeNow(p);
    co_return 2 * n;
}

Task<> Record(Payload p, float seconds, std::vector<std::string>& log) {
    bool running = co_await Tasks::Delay(seconds);
    log.push_back(running ? p.name : "stopped");
}

class TaskTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Payload::alive = 0;
    }
};

TEST_F(TaskTest, ATaskThatFinishesInItsStartCompletesOnceWithItsResult) {
    bool ready = true;
    struct Case {
        const char* name;
        std::function<Task<size_t>(const Payload&)> start;
    } cases[] = {
        {"no wait at all", [](const Payload& p) { return SizeNow(p); }},
        {"a wait not needed", [&](const Payload& p) { return SizeWhenReady(p, ready); }},
        {"awaiting a finished task", [](const Payload& p) { return Doubled(p, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Payload p = MakePayload();
            Task<size_t> t = c.start(p);
            ASSERT_TRUE(t.IsCompleted());
            EXPECT_EQ(t.Result() % kPayloadSize, 0u);
            EXPECT_NE(t.Result(), 0u);
            EXPECT_EQ(Payload::alive, 1) << "the frame's copies went with the frame";
            Step(2);
            EXPECT_EQ(t.Result() % kPayloadSize, 0u) << "the result outlives the frame";
        }
        c.start(MakePayload()); // nobody keeps the task
        EXPECT_EQ(Payload::alive, 0);
    }
}

TEST_F(TaskTest, AnAwaitedTaskKeepsItsParameterUntilItEnds) {
    {
        Task<size_t> t = SizeAfterDelay(MakePayload());
        EXPECT_FALSE(t.IsCompleted());
        EXPECT_EQ(Payload::alive, 1) << "the frame holds its copy while it waits";
        Simulate(1.1f);
        ASSERT_TRUE(t.IsCompleted());
        EXPECT_EQ(t.Result(), kPayloadSize);
        EXPECT_EQ(Payload::alive, 0);

        bool ready = false;
        Task<size_t> polled = SizeWhenReady(MakePayload(), ready);
        Simulate(1.2f);
        EXPECT_FALSE(polled.IsCompleted());
        ready = true;
        Simulate(0.6f);
        ASSERT_TRUE(polled.IsCompleted());
        EXPECT_EQ(polled.Result(), kPayloadSize);

        Task<size_t> chained = Doubled(MakePayload(), true);
        EXPECT_EQ(Payload::alive, 3) << "the outer frame's copy, the argument it passed (alive to the end "
                                        "of the co_await) and the inner frame's copy";
        Simulate(1.1f);
        ASSERT_TRUE(chained.IsCompleted());
        EXPECT_EQ(chained.Result(), 2 * kPayloadSize);
    }
    EXPECT_EQ(Payload::alive, 0);
}

TEST_F(TaskTest, ATaskNobodyAwaitsFreesItselfWhenItEndsOrAtShutdown) {
    std::vector<std::string> log;
    Record(MakePayload(), 0.5f, log);
    Record(MakePayload(), 60.0f, log);
    EXPECT_EQ(Payload::alive, 2);
    Simulate(0.6f);
    EXPECT_EQ(log, std::vector<std::string>{MakePayload().name});
    EXPECT_EQ(Payload::alive, 1);
    engine->Shutdown();
    EXPECT_EQ(log.back(), "stopped");
    EXPECT_EQ(Payload::alive, 0);
}

// A wait's result reads into a bool but cannot be tested in place: GCC 12.2 miscompiles a
// co_await in a condition or under !, || and && (see engine/core/Task.h).
template <class R>
concept TestableInPlace = std::is_constructible_v<bool, R>;
template <class R>
concept Negatable = requires(R r) {
    !r;
};
template <class R>
concept OrAfter = requires(R r, const void* p) {
    r || p;
};
template <class R>
concept OrBefore = requires(R r, const void* p) {
    p || r;
};
template <class R>
concept AndAfter = requires(R r, const void* p) {
    r&& p;
};
template <class R>
concept AndBefore = requires(R r, const void* p) {
    p&& r;
};
template <class R>
concept Choosable = requires(R r) {
    r ? 1 : 2;
};

TEST(TaskWaitResult, ReadsIntoABoolButNotInACondition) {
    using R = decltype(Tasks::Delay(1.0f).await_resume());
    static_assert(std::is_same_v<decltype(Tasks::WaitUntil({}).await_resume()), R>);
    static_assert(std::is_convertible_v<R, bool>);
    static_assert(!TestableInPlace<R> && !Negatable<R> && !Choosable<R>);
    static_assert(!OrAfter<R> && !OrBefore<R> && !AndAfter<R> && !AndBefore<R>);
    bool running = WaitResult{true}, stopping = WaitResult{false};
    EXPECT_TRUE(running);
    EXPECT_FALSE(stopping);
}

} // namespace
