// Passengers walking to their point: an even pace over `delay` seconds of game time, the
// animator's triggers, and a taxi passenger who boards (effect, hidden body, level complete).
#include "tests/support/EngineTest.h"

#include "game/events/EventsManager.h"
#include "world/passengers/Passenger.h"
#include "world/passengers/PassengerManager.h"
#include "world/passengers/Register.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Register.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Register.h"

#include <vector>

using namespace engine;

namespace {

// Fixture without physics: passengers are moved by tweens, so the tween subsystem is enough. It
// counts level completions through the static event, which is cleared before subscribing and again
// after teardown.
class PassengerTest : public testsupport::EngineTest {
protected:
    void RegisterTypes() override {
        EngineTest::RegisterTypes();
        RegisterRenderTypes();
        RegisterTweenTypes();
        RegisterAnimTypes();
        RegisterPassengerTypes();
    }
    void InstallSubsystems(Engine& e) override { InstallTweens(e); }
    void SetUp() override {
        EngineTest::SetUp();
        EventsManager::ClearAll();
        EventsManager::OnLevelComplete += EventCallback<>(this, "complete", [this] { ++completions; });
    }
    void TearDown() override {
        // Puts the global clock back for the next test, as one test here pauses it.
        Time::SetTimeScale(1.0f);
        EngineTest::TearDown();
        EventsManager::ClearAll();
    }

    /// A passenger at `at` with a body, an effect, an animator that records its triggers, and
    /// a target at `to`.
    Passenger* MakePassenger(Vector3 at, Vector3 to, float delay, bool taxi) {
        GameObject* go = GameObject::Create("Passenger");
        go->transform()->SetPosition(at);
        auto* p = go->AddComponent<Passenger>();
        p->delay = delay;
        p->taxiPassenger = taxi;
        p->anim = go->AddComponent<Animator>();
        p->particle = GameObject::Create("Sparkle", go->transform())->AddComponent<ParticleSystem>();
        // Stopped at first, so that seeing it play later proves the passenger has boarded.
        p->particle->Stop(true);
        GameObject::Create("Body", go->transform())->AddComponent<SkinnedMeshRenderer>();
        // The target is not a child of the passenger. If it were, it would move along with every
        // step of the walk.
        p->target = GameObject::Create("Target")->transform();
        p->target->SetPosition(to);
        return p;
    }
    int completions = 0;
};

// Given a target, ReachTarget sets off at once and keeps the heading. On arrival a taxi passenger
// switches to idle, plays the effect, hides the body and completes the level.
TEST_F(PassengerTest, ATaxiPassengerWalksEvenlyThenBoardsAndCompletesTheLevel) {
    Passenger* p = MakePassenger({0, 0, 0}, {30, 0, 0}, 3.0f, true);
    p->transform()->SetEulerAngles({0, 45, 0});
    p->ReachTarget(p->target.get());
    EXPECT_TRUE(p->anim->IsTriggerSet("Walk"));
    // An even pace: 10 m each second of the 3 s walk, without turning.
    for (int second = 1; second <= 2; ++second) {
        Simulate(1.0f);
        // One frame of this walk is about 0.17 m, so the tolerance allows for not quite two
        // frames. An eased walk would be well off 10 m after the first second.
        EXPECT_NEAR(p->transform()->position().x, 10.0f * second, 0.3f) << second << " s";
        EXPECT_EQ(completions, 0);
    }
    EXPECT_NEAR(p->transform()->eulerAngles().y, 45.0f, 0.01f) << "the passenger does not turn";
    // Brings the total to 3.1 s, just past the 3 s walk.
    Simulate(1.1f);
    EXPECT_NEAR(p->transform()->position().x, 30.0f, 1e-3f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(p->anim->IsTriggerSet("Idle"));
    EXPECT_TRUE(p->particle->isPlaying());
    EXPECT_FALSE(p->GetComponentInChildren<SkinnedMeshRenderer>()->enabled()) << "gone into the taxi";
}

// Same walk without the taxi flag: the passenger arrives exactly, but the body stays visible, the
// effect stays off and nothing completes.
TEST_F(PassengerTest, AnOrdinaryPassengerArrivesWithoutCompletingAnything) {
    Passenger* p = MakePassenger({0, 0, 0}, {0, 0, 6}, 2.0f, false);
    p->ReachTarget(p->target.get());
    Simulate(2.5f);
    EXPECT_NEAR(p->transform()->position().z, 6.0f, 1e-3f);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(p->GetComponentInChildren<SkinnedMeshRenderer>()->enabled());
    EXPECT_FALSE(p->particle->isPlaying());
}

TEST_F(PassengerTest, StartWalkSendsEveryoneAtOnceAndEachTaxiPassengerCompletes) {
    GameObject* go = GameObject::Create("Passengers");
    auto* manager = go->AddComponent<PassengerManager>();
    // The distances are 4, 8 and 12 m for delays of 1, 2 and 3 s. All walk at 4 m/s and arrive one
    // second apart, each raising its own completion.
    for (float d : {1.0f, 2.0f, 3.0f})
        manager->passengers.emplace_back(MakePassenger({0, 0, 0}, {d * 4, 0, 0}, d, true));
    manager->StartWalk();
    for (auto& p : manager->passengers)
        EXPECT_TRUE(p->walking()) << "all start in the same frame";
    std::vector<int> seen;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        Step();
        // Only changes of the count are stored, starting with 0 on the first frame. Two
        // completions in one frame would leave a gap in the sequence.
        if (seen.empty() || seen.back() != completions) seen.push_back(completions);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3})) << "one completion as each arrives";
}

// Without an argument, ReachTarget uses the passenger's own target, waits a second of real time,
// turns and then walks. The wait ignores the time scale and the walk obeys it.
TEST_F(PassengerTest, TheDelayedWalkWaitsARealSecondThenTurnsButTheWalkRunsOnGameTime) {
    Passenger* p = MakePassenger({0, 0, 0}, {10, 0, 0}, 2.0f, false);
    Time::SetTimeScale(0.0f);
    p->ReachTarget();
    // Together the two waits bracket the one-second start: still standing at 0.9 s, walking by 1.1
    // s.
    Simulate(0.9f);
    EXPECT_FALSE(p->walking());
    Simulate(0.2f);
    ASSERT_TRUE(p->walking()) << "the paused game clock does not hold the start back";
    // A heading of 0 looks along z, so facing a target on the positive x axis means 90 degrees.
    EXPECT_NEAR(p->transform()->eulerAngles().y, 90.0f, 0.01f) << "turned to face the target";
    Simulate(3.0f);
    EXPECT_NEAR(p->transform()->position().x, 0.0f, 1e-4f) << "the walk waits while the game is paused";
    Time::SetTimeScale(1.0f);
    // Slightly more than the 2 s walk, which starts to progress only now that the clock runs.
    Simulate(2.1f);
    EXPECT_NEAR(p->transform()->position().x, 10.0f, 1e-3f);
}

// The destination is read once, when the walk begins. Moving the target afterwards does not bend a
// walk under way; it takes another ReachTarget call to pick up the new place.
TEST_F(PassengerTest, AWalkGoesToWhereTheTargetStoodWhenItStarted) {
    Passenger* p = MakePassenger({0, 0, 0}, {0, 0, 10}, 1.0f, false);
    p->ReachTarget(p->target.get());
    p->target->SetPosition({50, 0, 50});
    Simulate(1.2f);
    EXPECT_NEAR(Vector3::Distance(p->transform()->position(), {0, 0, 10}), 0.0f, 1e-3f);
    // Sent again, it goes to the target's new place.
    p->ReachTarget(p->target.get());
    Simulate(1.2f);
    EXPECT_NEAR(Vector3::Distance(p->transform()->position(), {50, 0, 50}), 0.0f, 1e-3f);
}

} // namespace
