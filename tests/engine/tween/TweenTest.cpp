// Easing values, tween timing in scaled and real time, loops, relative ends, rotations,
// look-at tweens, kill by target and tweens that outlive their objects.
#include "tests/engine/tween/TweenFixture.h"

#include "engine/core/Time.h"

#include <cmath>

using namespace engine;

namespace {

// Checks the easing curves against a table of known points, then the behaviour of running tweens.
// The tween tests share one pattern: create objects, start tweens on them, advance the engine by
// frames or seconds, and compare the result with a value worked out by hand. Midway checks allow a
// small error from summed frame times, while checks after the end are mostly tighter because a
// finished tween should sit on its end value. Callbacks capture locals by reference, so they count
// into variables of the running test.
struct EaseRow {
    Ease ease;
    float t;
    float expected;
    const char* note;
    // The default member value lets rows leave the overshoot out; only the elastic row with
    // amplitude 1 sets its own.
    float overshoot = kDefaultOvershoot;
};

} // namespace

TEST(EaseValues, MatchTheCurvesTheGameTimingsAssume) {
    // Most values can be redone by hand: OutQuad at 0.25 is -0.25 * (0.25 - 2) = 0.4375. InBack at
    // 0.5 reduces to (1 - s) / 8, so -0.0876975 holds only for a default overshoot of about
    // 1.70158.
    const EaseRow rows[] = {
        {Ease::Linear, 0.25f, 0.25f, "identity"},
        {Ease::OutQuad, 0.5f, 0.75f, "default curve: -t(t - 2)"},
        {Ease::OutQuad, 0.25f, 0.4375f, ""},
        {Ease::InQuad, 0.5f, 0.25f, ""},
        {Ease::InOutQuad, 0.25f, 0.125f, "first half 2t^2"},
        {Ease::InOutQuad, 0.75f, 0.875f, "second half mirrored"},
        {Ease::InCubic, 0.5f, 0.125f, ""},
        {Ease::OutCubic, 0.5f, 0.875f, ""},
        {Ease::InOutCubic, 0.25f, 0.0625f, ""},
        {Ease::InSine, 0.5f, 0.29289322f, "1 - cos(pi t / 2)"},
        {Ease::OutSine, 0.5f, 0.70710678f, ""},
        {Ease::InOutSine, 0.25f, 0.14644661f, "-0.5 (cos(pi t) - 1)"},
        {Ease::InOutSine, 0.5f, 0.5f, ""},
        {Ease::InBack, 0.5f, -0.0876975f, "t^2((s + 1)t - s): pulls back first"},
        {Ease::OutBack, 0.5f, 1.0876975f, "u^2((s + 1)u + s) + 1, u = t - 1"},
        {Ease::OutBack, 0.8f, 1.0464506f, "still beyond the end"},
        {Ease::InOutBack, 0.5f, 0.5f, ""},
        {Ease::OutBounce, 0.5f, 0.765625f, "second arc"},
        {Ease::InExpo, 0.5f, 0.03125f, ""},
        {Ease::OutElastic, 0.5f, 1.015625f, "amplitude 1: 2^-5 sin(5 pi / 6) + 1", 1.0f},
        {Ease::OutElastic, 0.5f, 0.9783663f, "the default overshoot is the amplitude"},
    };
    for (const EaseRow& r : rows)
        EXPECT_NEAR(EaseValue(r.ease, r.t, r.overshoot), r.expected, 1e-5f)
            << int(r.ease) << " at " << r.t << " " << r.note;

    // Every curve starts at 0 and ends at 1.
    for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
        // The loop casts integers back to Ease, so it relies on the enumerators from Linear to
        // InOutBounce having consecutive values. A curve added outside that range would not be
        // checked here.
        EXPECT_NEAR(EaseValue(Ease(e), 0.0f), 0.0f, 1e-5f) << "ease " << e;
        EXPECT_NEAR(EaseValue(Ease(e), 1.0f), 1.0f, 1e-5f) << "ease " << e;
    }
}

TEST_F(TweenTest, MoveUsesOutQuadAndEndsOnTheLastFrameOfItsDuration) {
    Transform* t = MakeObject("Box");
    bool done = false;
    Tween tw = Tween::Move(t, {10, 0, 0}, 1.0f).OnComplete([&] { done = true; });
    Step(30); // 0.5 s
    // No ease is set, so the default OutQuad applies: at half time it gives 0.5 * (2 - 0.5) =
    // 0.75, and 0.75 of 10 is 7.5.
    EXPECT_NEAR(t->position().x, 7.5f, 1e-3f);
    Step(29);
    EXPECT_FALSE(done);
    Step(1); // the 60th frame of 1/60 s ends the 1 s tween
    EXPECT_TRUE(done);
    EXPECT_VEC3_NEAR(t->position(), Vector3(10, 0, 0), 1e-5f);
    // The handle may still be asked after its tween has been released; it then reports inactive.
    EXPECT_FALSE(tw.IsActive()) << "a completed tween is released by default";
}

TEST_F(TweenTest, ScaledTweensFollowTheTimeScaleAndUnscaledOnesDoNot) {
    Transform* a = MakeObject("Scaled");
    Transform* b = MakeObject("Unscaled");
    Tween::MoveX(a, 1.0f, 1.0f).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on real time, the only difference between the two.
    Tween::MoveX(b, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);

    Time::SetTimeScale(0.5f);
    Simulate(1.0f);
    // One real second at scale 0.5 is half a second of game time, so the scaled tween is halfway
    // while the other has finished.
    EXPECT_NEAR(a->position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(b->position().x, 1.0f, 1e-5f);

    Time::SetTimeScale(0.0f);
    Simulate(2.0f);
    EXPECT_NEAR(a->position().x, 0.5f, 1e-3f) << "game time stands still at time scale 0";

    Time::SetTimeScale(1.0f);
    Simulate(0.5f);
    // Time at scale 0 added nothing, so the missing half second of game time brings the tween
    // exactly to its end.
    EXPECT_NEAR(a->position().x, 1.0f, 1e-5f);
}

TEST_F(TweenTest, DelayCountsInTheTweensOwnTimeAndStartValueIsReadWhenItEnds) {
    Transform* t = MakeObject("Box");
    Tween::MoveX(t, 4.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Simulate(0.25f);
    t->SetPosition({2, 0, 0}); // moved during the delay: the tween starts from here
    Simulate(0.25f);
    // The two quarter seconds only use up the delay, so the object still stands where the test put
    // it.
    EXPECT_NEAR(t->position().x, 2.0f, 1e-3f);
    Simulate(0.5f);
    // Halfway from 2 to 4 is 3. Had the start been read when the tween was created, at x = 0, this
    // would be 2.
    EXPECT_NEAR(t->position().x, 3.0f, 1e-3f);
}

TEST_F(TweenTest, DelayedCallsIgnoreTheTimeScaleUnlessAskedOtherwise) {
    int realCalls = 0, gameCalls = 0;
    Time::SetTimeScale(0.0f);
    Tween::DelayedCall(0.15f, [&] { ++realCalls; });
    // The last argument, false, puts this call on game time; the call above leaves it out and runs
    // on real time.
    Tween::DelayedCall(
        0.15f, [&] { ++gameCalls; }, false);
    Simulate(0.1f);
    EXPECT_EQ(realCalls, 0);
    Simulate(0.1f);
    // The total is now 0.2 s, past the 0.15 s delay, although the time scale is 0.
    EXPECT_EQ(realCalls, 1);
    Simulate(5.0f);
    EXPECT_EQ(realCalls, 1) << "a delayed call runs once";
    EXPECT_EQ(gameCalls, 0) << "a scaled delayed call waits while game time stands still";
    Time::SetTimeScale(1.0f);
    Simulate(0.2f);
    EXPECT_EQ(gameCalls, 1);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    Transform* t = MakeObject("Steer", {0, 2, 0});
    // SetRelative turns the end value into an offset: 2 + 1 = 3. The second tween reads its start
    // afresh, so 3 - 1 leads back to 2.
    Tween::LocalMoveY(t, 1.0f, 0.15f).SetRelative().SetEase(Ease::Linear);
    Simulate(0.2f);
    EXPECT_VEC3_NEAR(t->localPosition(), Vector3(0, 3, 0), 1e-5f);
    Tween::LocalMoveY(t, -1.0f, 0.15f).SetRelative();
    Simulate(0.2f);
    EXPECT_VEC3_NEAR(t->localPosition(), Vector3(0, 2, 0), 1e-5f);
}

TEST_F(TweenTest, AxisTweensOnOneTransformCombine) {
    Transform* t = MakeObject("Box", {1, 1, 1});
    Tween::LocalMoveX(t, 5.0f, 0.5f);
    Tween::LocalMoveZ(t, -5.0f, 0.5f);
    Tween::ScaleY(t, 3.0f, 0.5f);
    Simulate(0.6f);
    // The X and Z tweens overlap in time, so each must write only its own axis. If either wrote
    // back a whole position remembered from its start, it would undo the other's progress.
    EXPECT_VEC3_NEAR(t->localPosition(), Vector3(5, 1, -5), 1e-5f);
    EXPECT_VEC3_NEAR(t->localScale(), Vector3(1, 3, 1), 1e-5f);
}

TEST_F(TweenTest, YoyoOfTwoLoopsGoesThereAndBackAndCompletesOnce) {
    Transform* t = MakeObject("Counter");
    int steps = 0, completions = 0;
    Tween::Scale(t, 1.2f, 0.3f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completions; });
    Simulate(0.3f);
    EXPECT_NEAR(t->localScale().x, 1.2f, 1e-4f);
    Simulate(0.15f);
    // At 0.45 s the second loop is 0.15 s into its 0.3 s, halfway from 1.2 back to 1.
    EXPECT_NEAR(t->localScale().x, 1.1f, 1e-3f) << "halfway back";
    Simulate(1.0f);
    EXPECT_VEC3_NEAR(t->localScale(), Vector3::one(), 1e-5f);
    // The step callback runs at the end of each loop, the last included, while completion is
    // reported once for the whole tween. The extra simulated time would expose repeated calls.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, RestartLoopsJumpBackAndEndlessLoopsNeverComplete) {
    Transform* a = MakeObject("A");
    Transform* b = MakeObject("B");
    Tween::MoveX(a, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3);
    bool completed = false;
    Tween endless =
        Tween::MoveX(b, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
            completed = true;
        });
    Simulate(1.5f);
    EXPECT_NEAR(a->position().x, 0.5f, 1e-3f) << "second loop, halfway";
    EXPECT_NEAR(b->position().x, 0.5f, 1e-3f) << "coming back";
    Simulate(10.25f);
    EXPECT_NEAR(a->position().x, 1.0f, 1e-5f);
    // Loops alternate from a forward first one, so the twelfth runs from 1 to 0. With 0.75 of it
    // done, x is 1 - 0.75 = 0.25, and eleven loops lie behind.
    EXPECT_NEAR(b->position().x, 0.25f, 1e-3f) << "11.75 s: the twelfth loop goes back, three quarters done";
    EXPECT_FALSE(completed);
    EXPECT_EQ(endless.CompletedLoops(), 11);
}

TEST_F(TweenTest, ValueAndGenericTweensCoverPlainValues) {
    std::vector<float> seen;
    Tween::Value(0.0f, 100.0f, 1.0f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Color c = Color::white();
    // A generic tween takes its start from the getter and writes through the setter. Both lambdas
    // refer to locals, which must outlive the tween; here the tweens end before the test does.
    Tween::To<Color>([&] { return c; }, [&](Color v) { c = v; }, Color(1, 1, 1, 0), 0.5f)
        .SetEase(Ease::Linear);
    Quaternion q = Quaternion::identity();
    Tween::To<Quaternion>([&] { return q; }, [&](Quaternion v) { q = v; }, Quaternion::Euler(0, 90, 0), 1.0f)
        .SetEase(Ease::Linear);
    Simulate(0.25f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);
    Simulate(0.25f);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, 45, 0)), 0.0f, 0.05f);
    Simulate(0.6f);
    // The test runs for 1.1 s, but the setter is called once per frame of the 1 s tween: 60 calls,
    // with none for the start value and none after the end.
    ASSERT_EQ(seen.size(), 60u);
    EXPECT_NEAR(seen.front(), 100.0f / 60.0f, 1e-3f);
    EXPECT_FLOAT_EQ(seen.back(), 100.0f);
    EXPECT_FLOAT_EQ(c.a, 0.0f);
    EXPECT_TRUE(q == Quaternion::Euler(0, 90, 0));
}

TEST_F(TweenTest, FastRotationTurnsEachAxisTheShortWay) {
    Transform* t = MakeObject("Lever");
    t->SetLocalEulerAngles({0, 350, 0});
    Tween::LocalRotate(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Simulate(0.5f);
    float y = t->localEulerAngles().y;
    // From 350 to 10 the short way is 20 degrees forward, so the midpoint is 0. Rounding may make
    // that read as just above 0 or just below 360, hence the two accepted ranges.
    EXPECT_TRUE(std::fabs(y) < 0.05f || std::fabs(y - 360.0f) < 0.05f)
        << "through 0, not back through 180: " << y;
    Simulate(0.6f);
    EXPECT_NEAR(t->localEulerAngles().y, 10.0f, 1e-3f);

    // An end of -90 is the same as 270: from 0 that is a quarter turn back.
    Transform* u = MakeObject("Base");
    Tween::Rotate(u, {0, -90, 0}, 1.0f).SetEase(Ease::Linear);
    Simulate(0.5f);
    // Half of the 90 degrees back from 0 is -45, which reads as 315.
    EXPECT_NEAR(u->eulerAngles().y, 315.0f, 0.05f);

    // Beyond-360 mode turns all the way.
    Transform* w = MakeObject("Wheel");
    Tween::LocalRotate(w, {0, 0, 720}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Simulate(0.25f);
    // A quarter of 720 is 180. The end is the same orientation as the start, so a shortest-way
    // turn would not move the wheel at all.
    EXPECT_NEAR(w->localEulerAngles().z, 180.0f, 0.05f);
}

TEST_F(TweenTest, DynamicLookAtFollowsAMovingTargetAndPlainLookAtDoesNot) {
    Transform* cannon = MakeObject("Cannon");
    Transform* fixedAim = MakeObject("Fixed");
    Transform* fire = MakeObject("Fire", {0, 0, 10});
    bool done = false;
    Tween::DynamicLookAt(cannon, fire, 0.5f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    Tween::LookAt(fixedAim, fire->position(), 0.5f).SetEase(Ease::Linear);
    for (int i = 0; i < 40; ++i) {
        // The target moves before the step, so each frame's aim already uses the new position.
        fire->SetPosition(fire->position() + Vector3(0.25f, 0, 0)); // the target drifts right
        Step();
    }
    EXPECT_TRUE(done);
    // The 0.5 s tween ends on frame 30, when the target is at x = 7.5, about 37 degrees off
    // forward. The target drifts on for ten more frames, to x = 10, and the cannon must not
    // follow.
    Vector3 toFireAtEnd = Vector3(0.25f * 30, 0, 10).normalized();
    EXPECT_LT(Vector3::Angle(cannon->forward(), toFireAtEnd), 0.1f)
        << "looks where the target was at the end";
    EXPECT_GT(Vector3::Angle(cannon->forward(), Vector3::forward()), 20.0f);
    EXPECT_LT(Vector3::Angle(fixedAim->forward(), Vector3::forward()), 0.1f)
        << "the plain look-at kept its aim";
}

TEST_F(TweenTest, KillByTargetStopsWithoutCompletingUnlessAsked) {
    Transform* a = MakeObject("A");
    Transform* b = MakeObject("B");
    int completedA = 0, completedB = 0, killedA = 0;
    Tween::MoveX(a, 10.0f, 1.0f).OnComplete([&] { ++completedA; }).OnKill([&] { ++killedA; });
    Tween::MoveX(b, 10.0f, 1.0f).OnComplete([&] { ++completedB; });
    Simulate(0.5f);
    EXPECT_TRUE(Tween::IsTweening(a));
    EXPECT_TRUE(Tween::IsTweening(a->gameObject())) << "a game object covers its transform's tweens";

    float stoppedAt = a->position().x;
    // Kill returns the number of tweens it ended. Without the second argument the object stays
    // where it is and only OnKill runs.
    EXPECT_EQ(Tween::Kill(a), 1);
    // With true the tween first jumps to its end and reports completion, so b lands on 10 halfway
    // through its duration.
    EXPECT_EQ(Tween::Kill(b, true), 1);
    Simulate(1.0f);
    EXPECT_FLOAT_EQ(a->position().x, stoppedAt);
    EXPECT_EQ(completedA, 0);
    EXPECT_EQ(killedA, 1);
    EXPECT_FALSE(Tween::IsTweening(a));
    EXPECT_FLOAT_EQ(b->position().x, 10.0f);
    EXPECT_EQ(completedB, 1);
}

TEST_F(TweenTest, KillByIdAndPauseAndPlay) {
    Transform* a = MakeObject("A");
    Transform* b = MakeObject("B");
    Tween::MoveX(a, 1.0f, 1.0f).SetEase(Ease::Linear).SetId("Extend");
    Tween tb = Tween::MoveX(b, 1.0f, 1.0f).SetEase(Ease::Linear);
    Simulate(0.25f);
    EXPECT_EQ(Tween::KillById("Extend"), 1);
    tb.Pause();
    Simulate(0.5f);
    EXPECT_NEAR(a->position().x, 0.25f, 1e-3f);
    EXPECT_NEAR(b->position().x, 0.25f, 1e-3f);
    EXPECT_TRUE(Tween::IsTweening(b));
    // The second argument counts only tweens that are playing, so a paused one is found by the
    // call above but not here.
    EXPECT_FALSE(Tween::IsTweening(b, true)) << "paused";
    tb.Play();
    Simulate(0.25f);
    // Paused time is not made up: 0.25 s before the pause and 0.25 s after it give 0.5.
    EXPECT_NEAR(b->position().x, 0.5f, 1e-3f);
}

TEST_F(TweenTest, ATweenDiesWithItsObject) {
    Transform* t = MakeObject("Coin");
    int completed = 0, killed = 0;
    Tween tw = Tween::Move(t, {0, 5, 0}, 1.0f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    // A free tween whose lambdas use the object is guarded by SetTarget.
    Transform* raw = t;
    // This tween knows only its two lambdas, which hold a raw pointer. SetTarget ties it to the
    // object, so it stops with the object instead of calling the lambdas on a destroyed transform.
    Tween::To<float>([raw] { return raw->localScale().x; },
                     [raw](float v) {
                         raw->SetLocalScale({v, v, v});
                     },
                     2.0f, 1.0f)
        .SetTarget(t->gameObject());
    int delayedCalls = 0;
    Tween::DelayedCall(0.5f, [&] { ++delayedCalls; }).SetTarget(t->gameObject());
    Simulate(0.25f);
    Object::Destroy(t->gameObject());
    Simulate(1.0f);
    EXPECT_EQ(delayedCalls, 0) << "the owner went first";
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(completed, 0);
    // Destroying the object counts as a kill: OnKill runs once and OnComplete does not.
    EXPECT_EQ(killed, 1);
    // The total also covers the free tween and the delayed call, which have no handle here to ask.
    EXPECT_EQ(Tween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, CallbacksMayKillCreateAndRestartTweens) {
    Transform* a = MakeObject("A");
    Transform* b = MakeObject("B");
    Tween tb = Tween::MoveX(b, 1.0f, 1.0f);
    int chained = 0;
    // This callback ends one tween and starts another while the system may be in the middle of its
    // update. The inner lambda refers to the test's own counter, not to the outer lambda, so it
    // remains valid after the first tween is released.
    Tween::MoveX(a, 1.0f, 0.1f).OnComplete([&] {
        tb.Kill();
        Tween::MoveX(a, 2.0f, 0.1f).OnComplete([&] { ++chained; });
    });
    Simulate(0.5f);
    EXPECT_EQ(chained, 1);
    EXPECT_NEAR(a->position().x, 2.0f, 1e-5f);
    EXPECT_FALSE(tb.IsActive());

    // A kept tween restarts from its first start value.
    Transform* c = MakeObject("C");
    int completions = 0;
    // Without auto-kill the tween stays active after completion, which is what allows Restart
    // later.
    Tween kept = Tween::MoveX(c, 1.0f, 0.2f).SetAutoKill(false).OnComplete([&] { ++completions; });
    Simulate(0.3f);
    EXPECT_TRUE(kept.IsComplete());
    EXPECT_TRUE(kept.IsActive());
    kept.Restart();
    Step();
    // One frame is 1/12 of 0.2 s, where OutQuad gives about 0.16. A start read again at the
    // restart would leave x at 1.
    EXPECT_LT(c->position().x, 0.3f);
    Simulate(0.3f);
    EXPECT_EQ(completions, 2);
    EXPECT_NEAR(c->position().x, 1.0f, 1e-5f);
}

TEST_F(TweenTest, ZeroDurationAndNullTargetsAreSafe) {
    Transform* t = MakeObject("A");
    bool done = false;
    Tween::Move(t, {1, 2, 3}, 0.0f).OnComplete([&] { done = true; });
    Step();
    EXPECT_TRUE(done);
    EXPECT_VEC3_NEAR(t->position(), Vector3(1, 2, 3), 1e-6f);

    // The capture must exist before the call, because the error is logged while the tween is being
    // created.
    LogCapture capture;
    // A null transform yields an inactive handle on which the chained setters can still be called,
    // so callers need no check in between.
    Tween none = Tween::Move(nullptr, {1, 1, 1}, 1.0f).SetEase(Ease::Linear).OnComplete([] {});
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(capture.Contains("Tween.Move: no transform given", LogType::Error));
}

TEST_F(TweenTest, GotoRewindAndCompleteJumpWithinATween) {
    Transform* t = MakeObject("A");
    int completions = 0;
    Tween tw =
        Tween::MoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(5.0f).OnComplete([&] { ++completions; });
    tw.Goto(0.5f);
    EXPECT_NEAR(t->position().x, 0.5f, 1e-5f) << "the delay is skipped";
    Simulate(0.5f);
    EXPECT_NEAR(t->position().x, 0.5f, 1e-5f) << "paused after Goto";
    // The second argument keeps the tween playing after the jump: 0.25 plus 0.25 s gives 0.5.
    tw.Goto(0.25f, true);
    Simulate(0.25f);
    EXPECT_NEAR(t->position().x, 0.5f, 1e-3f);
    tw.Rewind();
    // No frame runs between here and the end of the test, so Rewind and Complete must write the
    // position themselves.
    EXPECT_NEAR(t->position().x, 0.0f, 1e-6f);
    EXPECT_FALSE(tw.IsPlaying());
    tw.Complete();
    EXPECT_NEAR(t->position().x, 1.0f, 1e-6f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tw.IsActive());
}
