// The designer-prepared tween animation: autoplay, play and restart by id, kill, and fields
// read through the type registry as a scene loader sets them.
#include "tests/engine/tween/TweenFixture.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenAnimation.h"

using namespace engine;

namespace {

/// Adds a TweenAnimation to an inactive object, sets it up, then activates (so Awake sees it).
TweenAnimation* AddAnimation(GameObject* go, const std::function<void(TweenAnimation&)>& setup) {
    // The object may already carry an animation, as in the play-by-id test. Switching it off and
    // on again must not start one whose autoPlay is false.
    go->SetActive(false);
    auto* a = go->AddComponent<TweenAnimation>();
    setup(*a);
    go->SetActive(true);
    return a;
}

} // namespace

TEST_F(TweenTest, AnimationAutoPlaysWithItsSettings) {
    Transform* t = MakeObject("Needle");
    int completions = 0;
    auto* anim = AddAnimation(t->gameObject(), [](TweenAnimation& a) {
        a.animationType = TweenAnimationType::LocalRotate;
        a.endValue = {0, 0, 90};
        a.duration = 0.5f;
        a.ease = Ease::Linear;
        a.loops = 2;
        a.loopType = LoopType::Yoyo;
    });
    // The listener is added after activation, but no time has been simulated yet, so it cannot
    // miss the completion.
    anim->onComplete.AddListener([&] { ++completions; });
    Simulate(0.25f);
    EXPECT_NEAR(t->localEulerAngles().z, 45.0f, 0.05f);
    // The total of 1.05 s covers both loops of 0.5 s: out to 90 degrees and back to 0. Completion
    // is announced once for the whole run, not once per loop.
    Simulate(0.8f);
    EXPECT_NEAR(t->localEulerAngles().z, 0.0f, 0.05f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, PlayByIdPlaysOnlyTheMatchingAnimationsOfTheObject) {
    Transform* t = MakeObject("Extender");
    auto* extend = AddAnimation(t->gameObject(), [](TweenAnimation& a) {
        a.id = "Extend";
        a.animationType = TweenAnimationType::LocalMove;
        a.endValue = {1, 0, 0};
        // The end value is an offset from where the object stands; starting at 0, it ends at x =
        // 1.
        a.isRelative = true;
        a.duration = 0.3f;
        a.autoPlay = false;
    });
    AddAnimation(t->gameObject(), [](TweenAnimation& a) {
        a.id = "Grow";
        a.animationType = TweenAnimationType::Scale;
        a.endValue = {2, 2, 2};
        a.autoPlay = false;
    });
    Simulate(0.5f);
    EXPECT_FLOAT_EQ(t->localPosition().x, 0.0f) << "waits for Play";

    // Called the way an event list calls it: by name through the registry.
    const MethodInfo* m = TypeRegistry::Instance().Find("TweenAnimation")->FindMethod("PlayById");
    // An assertion that ends the test, because the pointer is used below.
    ASSERT_NE(m, nullptr);
    MethodArg arg;
    // The kind has to agree with the member that is filled in, here the string.
    arg.kind = ArgKind::String;
    arg.s = "Extend";
    // Both animations sit on the same object, so the unchanged scale shows that the id decides
    // which of them plays.
    m->call(extend, arg);
    Simulate(0.4f);
    EXPECT_NEAR(t->localPosition().x, 1.0f, 1e-5f);
    EXPECT_VEC3_NEAR(t->localScale(), Vector3::one(), 1e-6f) << "the other animation stays paused";
}

TEST_F(TweenTest, KillStopsTheAnimationAndRestartBuildsItAgain) {
    Transform* t = MakeObject("Button");
    auto* anim = AddAnimation(t->gameObject(), [](TweenAnimation& a) {
        a.animationType = TweenAnimationType::Move;
        a.endValue = {0, 4, 0};
        a.duration = 1.0f;
        a.ease = Ease::Linear;
    });
    Simulate(0.5f);
    anim->Kill();
    Simulate(1.0f);
    EXPECT_NEAR(t->position().y, 2.0f, 1e-3f) << "stopped where it was";
    EXPECT_FALSE(anim->tween().IsActive());

    // The killed tween stopped at y = 2. The new one runs from 2 to 4 and is at 3 after half a
    // second; a rewind to 0 would give 2.
    anim->Restart();
    Simulate(0.5f);
    EXPECT_NEAR(t->position().y, 3.0f, 1e-3f) << "a new tween from the current position";
    Simulate(0.6f);
    anim->Restart(); // completed and released: restart replays it
    Simulate(0.5f);
    // The object already stood at the end value when restarted, so a tween from 4 to 4 leaves it
    // there. Starting again from 2 would read 3 here.
    EXPECT_NEAR(t->position().y, 4.0f, 1e-3f);
}

TEST_F(TweenTest, AnimationFieldsAreRegisteredForScenes) {
    const TypeInfo* info = TypeRegistry::Instance().Find("TweenAnimation");
    ASSERT_NE(info, nullptr);
    // Scenes refer to these fields by name, so renaming one in the registry breaks the lookup even
    // though the code still compiles.
    for (const char* field :
         {"id", "animationType", "target", "endValue", "duration", "delay", "ease", "loops", "loopType",
          "isRelative", "autoPlay", "autoKill", "ignoreTimeScale", "onComplete"})
        EXPECT_NE(info->FindField(field), nullptr) << field;
    const EnumInfo* ease = TypeRegistry::Instance().FindEnum("Ease");
    ASSERT_NE(ease, nullptr);
    // The lookup returns a pointer, checked for null before the value behind it is compared with
    // the enumerator.
    ASSERT_NE(ease->ValueOf("OutBack"), nullptr);
    EXPECT_EQ(*ease->ValueOf("OutBack"), int(Ease::OutBack));
}
