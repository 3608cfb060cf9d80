// The level objectives as the player's vehicle meets them: the parking spot's raised box and
// what firing does, the vehicle zone's two action lists on real time, the trigger volume, and
// the boundary detector feeding the dashboard's reverse hint.
#include "tests/engine/physics/PhysicsTest.h"

#include "core/singletons/Register.h"
#include "game/events/EventsManager.h"
#include "game/events/InGameEventsManager.h"
#include "game/levels/Register.h"
#include "vehicles/dashboard/Dashboard.h"
#include "vehicles/guidance/OffscreenIndicator.h"
#include "world/objectives/CarBoundryDetector.h"
#include "world/objectives/ParkingSpot.h"
#include "world/objectives/Register.h"
#include "world/objectives/TriggerEvent.h"
#include "world/objectives/TriggerVehicleEvent.h"

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Register.h"
#include "engine/tween/Tween.h"

#include <vector>

using namespace engine;

namespace {

// Masks are built from it as 1 << 8, while SetLayer takes the plain index.
constexpr int kPlayerLayer = 8;

// Shared fixture for the spot, zone, trigger and boundary tests. SetUp provides ground, a
// completion counter and an indicator; the Make helpers build objects that start on the next Step.
// A test therefore has to step once before it brings in a body that should count as arriving.
class ObjectivesTest : public testsupport::PhysicsTest {
protected:
    void RegisterTypes() override {
        PhysicsTest::RegisterTypes();
        RegisterRenderTypes();
        RegisterTweenTypes();
        RegisterSingletonTypes();
        RegisterObjectiveTypes();
    }
    void InstallSubsystems(Engine& e) override {
        PhysicsTest::InstallSubsystems(e);
        InstallTweens(e);
    }
    // The static lists are cleared before the counter subscribes, since clearing afterwards would
    // remove it too. The indicator is initialised by hand here, ahead of the first Step, because
    // spots and zones make themselves its target as they start.
    void SetUp() override {
        PhysicsTest::SetUp();
        EventsManager::ClearAll();
        InGameEventsManager::ClearAll();
        EventsManager::OnLevelComplete += EventCallback<>(this, "complete", [this] { ++completions; });
        AddGround();
        indicator = GameObject::Create("Indicator")->AddComponent<OffscreenIndicator>();
        indicator->Init();
    }
    // The time scale is global, so a test that pauses or slows the game must not pass that on to
    // the next one. The event lists go last, after the base fixture has torn down, and with them
    // the callbacks that capture this fixture.
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        PhysicsTest::TearDown();
        EventsManager::ClearAll();
        InGameEventsManager::ClearAll();
    }

    /// A parking spot at a position with an area of the given size, an arrow 2 units above
    /// it, an idle effect and confetti.
    ParkingSpot* MakeSpot(Vector3 at, Vector3 areaSize = {3, 1, 5}, float yaw = 0) {
        GameObject* go = GameObject::Create("ParkingSpot");
        go->transform()->SetPosition(at);
        go->transform()->SetEulerAngles({0, yaw, 0});
        GameObject* area = GameObject::Create("Area", go->transform());
        auto* box = area->AddComponent<BoxCollider>();
        box->size = areaSize;
        // A trigger does not block, so a vehicle can drive into the area.
        box->isTrigger = true;
        auto* spot = go->AddComponent<ParkingSpot>();
        // The fields are filled in after AddComponent but before the first Step, which is when the
        // spot reads them. A test can still change them in between, for example to take the area
        // away.
        spot->parkingArea = box;
        spot->playerLayerMask = LayerMask(1 << kPlayerLayer);
        spot->arrow = GameObject::Create("Arrow", go->transform())->transform();
        spot->arrow->SetLocalPosition({0, 2, 0});
        spot->parking = GameObject::Create("Idle", go->transform())->AddComponent<ParticleSystem>();
        spot->confetti = GameObject::Create("Confetti", go->transform())->AddComponent<ParticleSystem>();
        // The idle effect plays and the confetti is stopped, the reverse of the state after
        // firing, so both changes can be observed.
        spot->parking->Play();
        spot->confetti->Stop(true);
        return spot;
    }
    /// A still body of the player's layer (a parked vehicle's collider), size in metres,
    /// resting on the ground.
    GameObject* MakeBody(Vector3 at, Vector3 size = {1.8f, 1.0f, 4.0f}, int layer = kPlayerLayer) {
        GameObject* go = GameObject::Create("Body");
        go->SetLayer(layer);
        go->SetTag("Player");
        // The caller gives a point on the ground and the body is lifted by half its height: a body
        // 1 m tall has its centre at 0.5.
        go->transform()->SetPosition(at + Vector3(0, size.y / 2, 0));
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    /// The player's vehicle: a dynamic box on the player's layer, tagged "Player".
    Rigidbody* MakeVehicle(Vector3 at) {
        Rigidbody* rb = AddBox(at + Vector3(0, 0.5f, 0), {1.8f, 1.0f, 4.0f}, 1000.0f);
        rb->gameObject()->SetLayer(kPlayerLayer);
        rb->gameObject()->SetTag("Player");
        // Without this, contacts could turn or tip the box, and the distances worked out from its
        // 4 m length would no longer hold.
        rb->constraints = RigidbodyConstraints::FreezeRotation;
        return rb;
    }
    /// Drives the vehicle at a ground velocity for some seconds, one frame at a time.
    void Drive(Rigidbody* rb, Vector3 velocity, float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole
        // number loses none: 2.5 s gives int(150.5) = 150 frames.
        int frames = int(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            // The velocity is set again every frame because friction and contacts change it. The
            // vertical part is kept so that gravity still holds the vehicle on the ground.
            rb->SetVelocity({velocity.x, rb->velocity().y, velocity.z});
            Step();
        }
    }

    int completions = 0;
    OffscreenIndicator* indicator = nullptr;
};

// Covers one full visit: the spot starts empty, claims the indicator, fires on first touch, plays
// its effects and then ignores a second visit.
TEST_F(ObjectivesTest, DrivingIntoTheSpotCompletesTheLevelOnceWithEffectsAndTheArrow) {
    ParkingSpot* spot = MakeSpot({0, 0, 12});
    Rigidbody* car = MakeVehicle({0, 0, 0});
    Step();
    EXPECT_FALSE(spot->isOccupied);
    EXPECT_EQ(indicator->GetTarget(), spot->transform()) << "the spot is the arrow's goal";
    // Drive in at 5 m/s until the spot fires; it fires the frame the raised box is touched.
    int frame = 0;
    // At 5 m/s the 7.5 m to the box take about 1.5 s, so 600 frames is only a guard against a spot
    // that never fires.
    while (completions == 0 && frame < 600) {
        car->SetVelocity({0, car->velocity().y, 5});
        Step();
        ++frame;
    }
    ASSERT_EQ(completions, 1);
    EXPECT_TRUE(spot->isOccupied);
    // The box reaches 2.5 m before the spot's centre and the car's nose is 2 m ahead of its
    // centre, so the car is about 12 − 2.5 − 2 = 7.5 m along.
    EXPECT_NEAR(car->transform()->position().z, 7.5f, 0.15f);
    EXPECT_FALSE(spot->parking->isPlaying());
    EXPECT_TRUE(spot->confetti->isPlaying());
    // Lets the arrow's animation finish. The arrow began at local height 2, so sinking by 1 leaves
    // it at 1.
    Simulate(0.35f);
    EXPECT_NEAR(spot->arrow->localPosition().y, 1.0f, 1e-4f) << "sunk by 1";
    EXPECT_NEAR(spot->arrow->localScale().x, 0.0f, 1e-5f) << "shrunk to nothing";

    // Up to 10 m in reverse takes the car clear of the box, so the drive back is a real second
    // entry. The count must stay at 1.
    Drive(car, {0, 0, -5}, 2.0f); // out again
    Drive(car, {0, 0, 5}, 2.0f);  // and back in
    EXPECT_EQ(completions, 1);
}

TEST_F(ObjectivesTest, TheRaisedBoxIsWorldAlignedTwoByOneAndAsLongAsTheArea) {
    // A default body has half-widths 0.9 and 2, the box 1 and half the area's length. Sideways,
    // 1.5 - 0.9 = 0.6 touches but 2.0 - 0.9 = 1.1 misses. Lengthwise the reach is 2.5 + 2 = 4.5,
    // so 4.4 fires and 4.6 does not. With the spot turned by 90 degrees and an area 8 long, the
    // reach along world z is 4 + 2 = 6, so a body at 5.5 fires; a box that turned with the spot
    // would reach only 1 + 2 = 3.
    struct Case {
        const char* what;
        Vector3 body; // position on the ground, relative to the spot
        Vector3 size; // of the body
        int layer;
        float yaw;    // of the spot
        Vector3 area; // parkingArea size
        bool fires;
    } cases[] = {
        {"centred", {0, 0, 0}, {1.8f, 1, 4}, kPlayerLayer, 0, {3, 1, 5}, true},
        {"1.5 to the side still touches", {1.5f, 0, 0}, {1.8f, 1, 4}, kPlayerLayer, 0, {3, 1, 5}, true},
        {"2.0 to the side misses the 1-unit half-width",
         {2.0f, 0, 0},
         {1.8f, 1, 4},
         kPlayerLayer,
         0,
         {3, 1, 5},
         false},
        {"a low body under the raised box", {0, 0, 0}, {1.8f, 0.4f, 4}, kPlayerLayer, 0, {3, 1, 5}, false},
        {"another layer", {0, 0, 0}, {1.8f, 1, 4}, 0, 0, {3, 1, 5}, false},
        {"just inside the area's length", {0, 0, 4.4f}, {1.8f, 1, 4}, kPlayerLayer, 0, {3, 1, 5}, true},
        {"just past it", {0, 0, 4.6f}, {1.8f, 1, 4}, kPlayerLayer, 0, {3, 1, 5}, false},
        {"rotated spot: the length stays along world z",
         {0, 0, 5.5f},
         {1.8f, 1, 4},
         kPlayerLayer,
         90,
         {3, 1, 8},
         true},
        {"rotated spot: not along its own length",
         {5.5f, 0, 0},
         {1.8f, 1, 4},
         kPlayerLayer,
         90,
         {3, 1, 8},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter is shared by the whole fixture, so it goes back to zero for each case.
        completions = 0;
        Vector3 at(50, 0, 50);
        ParkingSpot* spot = MakeSpot(at, c.area, c.yaw);
        // The spot has to start empty: with the body already present it would become occupied
        // without completing, and the cases that should fire would fail.
        Step(); // started empty
        GameObject* body = MakeBody(at + c.body, c.size, c.layer);
        Step();
        EXPECT_EQ(spot->isOccupied, c.fires);
        EXPECT_EQ(completions, c.fires ? 1 : 0);
        // Both are removed at once, because all cases use the same place and a leftover body would
        // make the next spot start occupied.
        Object::DestroyImmediate(body);
        Object::DestroyImmediate(spot->gameObject());
    }
}

// The body is placed before the first step, so the spot finds it while starting. It becomes
// occupied but skips everything that firing does: no completion, and the idle effect goes on
// playing.
TEST_F(ObjectivesTest, ASpotAlreadyOccupiedAtStartNeverCompletes) {
    MakeBody({0, 0, 12});
    ParkingSpot* spot = MakeSpot({0, 0, 12});
    Step(10);
    EXPECT_TRUE(spot->isOccupied);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(spot->parking->isPlaying()) << "nothing fired";
}

TEST_F(ObjectivesTest, TwoSpotsEachCompleteOnceAndTheArrowPointsAtTheLastStarted) {
    ParkingSpot* first = MakeSpot({-20, 0, 0});
    // Each spot gets its own step, which fixes the order of starting. The later one takes the
    // indicator over from the earlier.
    Step();
    ParkingSpot* second = MakeSpot({20, 0, 0});
    Step();
    EXPECT_EQ(indicator->GetTarget(), second->transform());
    MakeBody({-20, 0, 0});
    Step();
    EXPECT_EQ(completions, 1);
    MakeBody({20, 0, 0});
    // Extra frames with both spots occupied show that neither completes again; the total stays at
    // one per spot.
    Step(3);
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(first->isOccupied);
}

TEST_F(ObjectivesTest, AZoneWithoutItsAreaLogsAndNeverFires) {
    LogCapture log;
    ParkingSpot* spot = MakeSpot({0, 0, 0});
    // Cleared before the first Step, so the spot already lacks its area when it starts. The zone
    // below is never given one.
    spot->parkingArea = nullptr;
    auto* zone = GameObject::Create("Zone")->AddComponent<TriggerVehicleEvent>();
    zone->playerLayerMask = LayerMask(1 << kPlayerLayer);
    int entered = 0;
    zone->OnTriggerEnter.AddListener([&entered] { ++entered; });
    Step();
    // The body stands on the origin, where both objectives are, so only the missing areas can keep
    // them from firing.
    MakeBody({0, 0, 0});
    Step(5);
    // One error from the spot and one from the zone. Six frames have run by now, so the message
    // comes once and not on every frame.
    EXPECT_EQ(log.Count(LogType::Error), 2);
    EXPECT_TRUE(log.Contains(ParkingSpot::kMissingAreaError, LogType::Error));
    EXPECT_FALSE(spot->isOccupied);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(entered, 0);
    EXPECT_EQ(indicator->GetTarget(), nullptr) << "neither became the goal";
}

// Adds a zone builder and the real times at which its two lists ran. The vectors and the effect
// pointer are shared: a second zone appends to the same vectors and replaces the pointer.
class VehicleZoneTest : public ObjectivesTest {
protected:
    TriggerVehicleEvent* MakeZone(Vector3 at) {
        GameObject* go = GameObject::Create("Zone");
        go->transform()->SetPosition(at);
        // The effect sits on the zone's own object and is not assigned to any field, yet entry is
        // expected to stop it, so the zone has to find it by itself.
        effect = go->AddComponent<ParticleSystem>();
        effect->Play();
        auto* box = GameObject::Create("Area", go->transform())->AddComponent<BoxCollider>();
        box->size = {3, 1, 4};
        box->isTrigger = true;
        // The delay is left at its default, which the tests below take to be 1.5 s.
        auto* zone = go->AddComponent<TriggerVehicleEvent>();
        zone->parkingArea = box;
        zone->playerLayerMask = LayerMask(1 << kPlayerLayer);
        zone->arrow = GameObject::Create("Arrow", go->transform())->transform();
        zone->OnTriggerEnter.AddListener([this] { firstAt.push_back(Time::unscaledTime()); });
        zone->DelayedEvent.AddListener([this] { secondAt.push_back(Time::unscaledTime()); });
        return zone;
    }
    ParticleSystem* effect = nullptr;
    std::vector<float> firstAt, secondAt;
};

// Entry runs the first list at once and schedules the second on the unscaled clock, so neither a
// paused game nor a deactivated zone holds it back.
TEST_F(VehicleZoneTest, TheSecondListRunsOnePointFiveSecondsOfRealTimeLaterEvenPaused) {
    TriggerVehicleEvent* zone = MakeZone({0, 0, 0});
    Step();
    EXPECT_EQ(indicator->GetTarget(), zone->transform());
    Time::SetTimeScale(0); // the game is paused
    // The body is placed inside the zone instead of driven there, since a vehicle would not move
    // while the time scale is 0.
    MakeBody({0, 0, 0});
    Step();
    ASSERT_EQ(firstAt.size(), 1u);
    EXPECT_TRUE(zone->isOccupied);
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_EQ(completions, 0) << "a zone does not complete the level itself";
    zone->gameObject()->SetActive(false); // deactivated meanwhile: the schedule still runs
    // The two waits bracket the delay: nothing at 1.4 s, done by 1.6 s.
    Simulate(1.4f);
    EXPECT_TRUE(secondAt.empty());
    Simulate(0.2f);
    ASSERT_EQ(secondAt.size(), 1u);
    EXPECT_NEAR(secondAt[0] - firstAt[0], 1.5f, 1.0f / 60.0f + 1e-4f);
    // Waits longer than another full delay, with the body still inside, to show that neither list
    // repeats.
    Simulate(2.0f);
    EXPECT_EQ(firstAt.size(), 1u);
    EXPECT_EQ(secondAt.size(), 1u);
}

TEST_F(VehicleZoneTest, TheZonesBoxIsWiderAndTallerThanASpots) {
    // A body 2 m to the side: inside the zone's 1.3-unit half-width, outside a spot's 1.
    TriggerVehicleEvent* zone = MakeZone({0, 0, 0});
    ParkingSpot* spot = MakeSpot({30, 0, 0});
    Step();
    // The body is 0.9 wide on each side, so its near edge is 2 - 0.9 = 1.1 from the centre: within
    // the zone's 1.3 but beyond the spot's 1. At 2.4 the edge is at 1.5 and misses both.
    MakeBody({2, 0, 0});
    MakeBody({32, 0, 0});
    Step();
    EXPECT_TRUE(zone->isOccupied);
    EXPECT_FALSE(spot->isOccupied);
    // A body 2.4 m to the side misses the zone too.
    TriggerVehicleEvent* other = MakeZone({0, 0, 40});
    Step();
    MakeBody({2.4f, 0, 40});
    Step();
    EXPECT_FALSE(other->isOccupied);
}

TEST_F(VehicleZoneTest, ADestroyedZoneDropsItsScheduledList) {
    TriggerVehicleEvent* zone = MakeZone({0, 0, 0});
    Step();
    MakeBody({0, 0, 0});
    Step();
    ASSERT_EQ(firstAt.size(), 1u);
    // Destroying differs from deactivating: the pending second list is dropped with the zone. The
    // 2 s wait is longer than the delay, so a list that survived would show up.
    Object::Destroy(zone->gameObject()); // the scene is reloaded
    Simulate(2.0f);
    EXPECT_TRUE(secondAt.empty());
}

// Builds a trigger volume whose two lists record the real time at which they run.
class TriggerEventTest : public ObjectivesTest {
protected:
    TriggerEvent* MakeTrigger(Vector3 at, float delay) {
        GameObject* go = GameObject::Create("Trigger");
        // The box is 2 high, so lifting its centre by 1 stands it on the ground, from height 0 to
        // 2.
        go->transform()->SetPosition(at + Vector3(0, 1, 0));
        auto* box = go->AddComponent<BoxCollider>();
        box->size = {4, 2, 2};
        box->isTrigger = true;
        auto* t = go->AddComponent<TriggerEvent>();
        t->delay = delay;
        t->OnPlayerEnter.AddListener([this] {
            entered.push_back(Time::unscaledTime());
            // Both lists can run in the same frame with equal times, so the times alone cannot
            // show the order. This flag records whether the delayed list had already run when the
            // first one did.
            delayedRanBeforeEnter = !delayed.empty();
        });
        t->delayedEvent.AddListener([this] { delayed.push_back(Time::unscaledTime()); });
        return t;
    }
    std::vector<float> entered, delayed;
    bool delayedRanBeforeEnter = false;
};

TEST_F(TriggerEventTest, OnlyThePlayersFirstEntryFiresAndAZeroDelayWaitsForTheNextUpdate) {
    TriggerEvent* t = MakeTrigger({0, 0, 10}, 0.0f);
    // This box has no "Player" tag. At 6 m/s for 6 s it covers up to 36 m from x = -20, right
    // across the volume between x = -2 and 2.
    Rigidbody* stranger = AddBox({-20, 0.5f, 10}, {1, 1, 1}, 50.0f);
    Rigidbody* car = MakeVehicle({0, 0, 0});
    Step();
    Drive(stranger, {6, 0, 0}, 6.0f); // a box that is not the player crosses the volume
    EXPECT_FALSE(t->isComplete);
    EXPECT_TRUE(entered.empty());

    // The volume's near face is at z = 9 and the car's nose is 2 m ahead of its centre, so contact
    // comes about 7 m into a drive of up to 15 m.
    Drive(car, {0, 0, 5}, 3.0f);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_TRUE(t->isComplete);
    EXPECT_FALSE(delayedRanBeforeEnter);
    ASSERT_EQ(delayed.size(), 1u) << "ran at the animation update of the same frame";
    EXPECT_NEAR(delayed[0], entered[0], 1e-6f);

    // Leaves the volume and enters it again. Completion is permanent, so neither list gains an
    // entry.
    Drive(car, {0, 0, -5}, 3.0f);
    Drive(car, {0, 0, 5}, 3.0f);
    EXPECT_EQ(entered.size(), 1u) << "a second entry does nothing";
    EXPECT_EQ(delayed.size(), 1u);
}

// The game runs at a quarter of its speed. Measured in game time, the half-second delay would last
// 2 real seconds and the 0.6 s wait would end too early.
TEST_F(TriggerEventTest, TheDelayIsRealTimeWhenTheGameRunsSlow) {
    MakeTrigger({0, 0, 4}, 0.5f);
    Rigidbody* car = MakeVehicle({0, 0, 0});
    Step();
    Time::SetTimeScale(0.25f);
    for (int i = 0; i < 600 && entered.empty(); ++i) {
        car->SetVelocity({0, car->velocity().y, 8});
        Step();
    }
    ASSERT_EQ(entered.size(), 1u);
    Simulate(0.6f);
    ASSERT_EQ(delayed.size(), 1u);
    EXPECT_NEAR(delayed[0] - entered[0], 0.5f, 1.0f / 60.0f + 1e-4f);
}

// Follows a contact from the detector through the static event to the dashboard, which shows the
// hint. A second listener counts the events, so a repeated detection shows even while the hint is
// already on.
TEST_F(ObjectivesTest, EachBoundaryContactShowsTheReverseHint) {
    GameObject* hint = GameObject::Create("ReverseHint");
    hint->SetActive(false);
    auto* dashboard = GameObject::Create("Dashboard")->AddComponent<Dashboard>();
    dashboard->reverseOnboarding = hint;
    int detections = 0;
    InGameEventsManager::OnBoundryDetect += EventCallback<>(this, "detect", [&detections] { ++detections; });

    Rigidbody* car = MakeVehicle({0, 0, 0});
    car->gameObject()->AddComponent<CarBoundryDetector>();
    GameObject* wall = GameObject::Create("Wall");
    // The detector tells a boundary by this tag, in exactly this spelling. The fence has the same
    // collider but no tag.
    wall->SetTag("Boundry");
    wall->transform()->SetPosition({0, 1, 6});
    wall->AddComponent<BoxCollider>()->size = {10, 2, 1};
    GameObject* fence = GameObject::Create("Fence"); // not a boundary
    fence->transform()->SetPosition({0, 1, -6});
    fence->AddComponent<BoxCollider>()->size = {10, 2, 1};
    Step();

    // The wall's face is at z = 5.5 and the nose starts at 2, so contact comes after 3.5 m of the
    // 6 m drive and the car ends up pressed against the wall.
    Drive(car, {0, 0, 4}, 1.5f); // into the wall
    EXPECT_EQ(detections, 1);
    EXPECT_TRUE(hint->activeSelf());
    Drive(car, {0, 0, 4}, 0.5f); // pressed against it: no new contact
    EXPECT_EQ(detections, 1);
    // Raised by hand in place of the gear lever; the dashboard answers it by hiding the hint.
    InGameEventsManager::OnBoundryLeave(); // the player changes gear
    EXPECT_FALSE(hint->activeSelf());
    // The car has about 7 m to go between wall and fence, and 10 m of driving covers that. The
    // fence contact raises nothing, but leaving the wall makes the next touch a new contact.
    Drive(car, {0, 0, -4}, 2.5f); // back into the fence
    EXPECT_EQ(detections, 1);
    Drive(car, {0, 0, 4}, 3.0f); // and into the wall again
    EXPECT_EQ(detections, 2);
    EXPECT_TRUE(hint->activeSelf());
}

} // namespace
