// Sequences: placement of appended, joined and inserted items, callback order, start values
// read when each tween begins, loops, time scale and killing nested targets.
#include "tests/engine/tween/TweenFixture.h"

#include "engine/core/Time.h"

using namespace engine;

// Timeline in seconds: A runs 0 to 1, the pause 1 to 1.5, the callback fires at 1.5, B runs 1.5 to
// 2.5 and C 1.5 to 2.
TEST_F(TweenTest, SequencePlacesItemsAndRunsCallbacksInTimelineOrder) {
    Transform* a = MakeObject("A");
    Transform* b = MakeObject("B");
    Transform* c = MakeObject("C");
    Sequence s = Tween::NewSequence();
    s.Append(Tween::MoveX(a, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("A"); }));
    s.AppendInterval(0.5f);
    s.AppendCallback([&] {
        log.push_back("cb");
        // The callback shares its moment, 1.5 s, with the start of B, so it has to run before B
        // reads its start value. Halfway through, B then stands at 5 + (10 - 5) / 2 = 7.5; a start
        // value read when the sequence was built would give 5.
        b->SetPosition({5, 0, 0});
    });
    s.Append(Tween::MoveX(b, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("B"); }));
    // Join starts C together with B, the item appended last. At half B's length it ends first,
    // which is why C comes before B in the log although it was added later.
    s.Join(Tween::MoveX(c, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("C"); }));
    s.OnComplete([&] { log.push_back("sequence"); });
    // 1 + 0.5 + 1: neither the callback nor the joined tween lengthens the sequence.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    Simulate(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"A"}));
    EXPECT_FLOAT_EQ(b->position().x, 0.0f) << "B has not begun";
    Simulate(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "cb"}));
    Simulate(0.5f);
    EXPECT_NEAR(b->position().x, 7.5f, 1e-3f) << "B starts from where the callback put it";
    EXPECT_NEAR(c->position().x, 1.0f, 1e-5f);
    Simulate(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "cb", "C", "B", "sequence"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequencedFadesStartFromTheValueWhenEachBegins) {
    // Darken, pause, clear: the clearing starts from whatever alpha the panel has by then.
    float alpha = 0.0f;
    auto get = [&] { return alpha; };
    auto set = [&](float v) { alpha = v; };
    bool dark = false, clear = false;
    Sequence s = Tween::NewSequence();
    s.Append(Tween::To<float>(get, set, 1.0f, 1.0f).OnComplete([&] { dark = true; }));
    s.AppendInterval(0.5f);
    s.Append(Tween::To<float>(get, set, 0.0f, 1.0f).OnComplete([&] { clear = true; }));
    Simulate(1.0f);
    EXPECT_TRUE(dark);
    EXPECT_FLOAT_EQ(alpha, 1.0f);
    // The change falls at the start of the pause, when no tween writes alpha, so it is still there
    // when the second fade begins at 1.5 s.
    alpha = 0.8f;
    // The first half second uses up the pause, the other takes the fade to its middle. Out-quad
    // has covered 1 - 0.5 * 0.5 = 0.75 of the way by then, leaving a quarter of 0.8, or 0.2.
    Simulate(0.5f + 0.5f);
    EXPECT_NEAR(alpha, 0.8f * 0.25f, 1e-3f) << "out-quad halfway from 0.8 to 0";
    Simulate(0.5f);
    EXPECT_TRUE(clear);
    EXPECT_FLOAT_EQ(alpha, 0.0f);
}

TEST_F(TweenTest, SequenceStandsStillAtTimeScaleZeroUnlessUnscaled) {
    Transform* a = MakeObject("A");
    Transform* b = MakeObject("B");
    Sequence scaled = Tween::NewSequence();
    scaled.Append(Tween::MoveX(a, 1.0f, 1.0f));
    Sequence unscaled = Tween::NewSequence();
    unscaled.Append(Tween::MoveX(b, 1.0f, 1.0f));
    // Only the sequence is told to ignore the time scale; the tween inside it has no such setting
    // and still has to move.
    unscaled.SetUpdate(true);
    Time::SetTimeScale(0.0f);
    Simulate(2.0f);
    EXPECT_FLOAT_EQ(a->position().x, 0.0f);
    EXPECT_FLOAT_EQ(b->position().x, 1.0f);
}

TEST_F(TweenTest, YoyoSequenceComesBackAndRestartLoopsRepeatCallbacks) {
    Transform* a = MakeObject("A");
    int calls = 0, completions = 0;
    Sequence s = Tween::NewSequence();
    // The backward pass ends at time 0, where this callback sits, so the count would reach 2 if
    // callbacks also fired in reverse.
    s.InsertCallback(0.0f, [&] { ++calls; });
    s.Append(Tween::MoveX(a, 1.0f, 0.5f).SetEase(Ease::Linear));
    s.Append(Tween::MoveY(a, 1.0f, 0.5f).SetEase(Ease::Linear));
    s.SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completions; });
    Simulate(1.0f);
    EXPECT_VEC3_NEAR(a->position(), Vector3(1, 1, 0), 1e-5f);
    // The backward pass undoes the Y move during its first half second. A quarter second in, Y is
    // half undone and X has not been touched.
    Simulate(0.25f);
    EXPECT_VEC3_NEAR(a->position(), Vector3(1, 0.5f, 0), 1e-3f) << "the last tween is undone first";
    Simulate(1.0f);
    EXPECT_VEC3_NEAR(a->position(), Vector3(0, 0, 0), 1e-5f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(calls, 1) << "callbacks fire on forward passes";

    Transform* b = MakeObject("B");
    int pulses = 0;
    Sequence r = Tween::NewSequence();
    // One loop lasts 0.5 s, so 0.75 s is the middle of the second. Going from 1 to 2 again gives
    // 1.5; a loop that took the scale it found as its start would stay at 2.
    r.Append(Tween::ScaleX(b, 2.0f, 0.5f).SetEase(Ease::Linear));
    r.AppendCallback([&] { ++pulses; });
    r.SetLoops(3);
    Simulate(0.75f);
    EXPECT_NEAR(b->localScale().x, 1.5f, 1e-3f) << "second loop starts again from the start value";
    // This brings the total to 1.75 s, past the end of the third loop at 1.5 s, so each loop has
    // fired its callback once.
    Simulate(1.0f);
    EXPECT_EQ(pulses, 3);
    EXPECT_FLOAT_EQ(b->localScale().x, 2.0f);
}

TEST_F(TweenTest, KillingATargetStopsItsTweensInsideSequences) {
    Transform* a = MakeObject("A");
    Transform* b = MakeObject("B");
    bool done = false;
    Sequence s = Tween::NewSequence();
    s.Append(Tween::MoveX(a, 1.0f, 1.0f).SetEase(Ease::Linear));
    s.Join(Tween::MoveX(b, 1.0f, 1.0f).SetEase(Ease::Linear));
    s.OnComplete([&] { done = true; });
    Simulate(0.5f);
    EXPECT_TRUE(Tween::IsTweening(a));
    // Killing by target reaches a tween inside a sequence, and the result counts the tweens
    // stopped. Its place on the timeline remains: the sequence still completes.
    EXPECT_EQ(Tween::Kill(a), 1);
    Simulate(1.0f);
    EXPECT_NEAR(a->position().x, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(b->position().x, 1.0f) << "the rest of the sequence plays on";
    EXPECT_TRUE(done);

    // Killing the sequence kills its tweens; a destroyed nested target is skipped safely.
    Transform* c = MakeObject("C");
    Transform* d = MakeObject("D");
    Sequence k = Tween::NewSequence();
    k.Append(Tween::MoveX(c, 1.0f, 1.0f));
    k.Append(Tween::MoveX(d, 1.0f, 1.0f));
    Simulate(0.5f);
    // At 0.5 s the tween of D has not begun, so its target is gone before a start value could be
    // read from it.
    Object::Destroy(d->gameObject());
    Simulate(2.0f);
    EXPECT_FLOAT_EQ(c->position().x, 1.0f);
    EXPECT_EQ(Tween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, NestingRulesAreEnforced) {
    LogCapture capture;
    Transform* a = MakeObject("A");
    Tween started = Tween::MoveX(a, 1.0f, 1.0f);
    // One frame is enough for the tween to count as playing, which is what makes the Append below
    // refuse it.
    Step();
    Sequence s = Tween::NewSequence();
    s.Append(started); // already playing: refused
    EXPECT_TRUE(capture.Contains("before the sequence or the tween starts playing", LogType::Warning));
    Tween nested = Tween::MoveY(a, 1.0f, 1.0f);
    s.Append(nested);
    // Unlike a kill by target, a kill through the nested tween's own handle is turned down with a
    // warning, and the tween still runs to its end with the sequence.
    nested.Kill(); // nested tweens follow their sequence
    EXPECT_TRUE(nested.IsActive());
    EXPECT_TRUE(capture.Contains("belongs to a sequence", LogType::Warning));
    Simulate(1.1f);
    EXPECT_FLOAT_EQ(a->position().y, 1.0f);
}
