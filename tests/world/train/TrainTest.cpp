// The train's cycle behind the crossing signal and the level failing when it hits the player.
#include "tests/engine/physics/PhysicsTest.h"

#include "game/events/EventsManager.h"
#include "world/train/Register.h"
#include "world/train/TrainMovement.h"

#include "engine/spline/Register.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

class TrainTest : public testsupport::PhysicsTest {
protected:
    void RegisterTypes() override {
        PhysicsTest::RegisterTypes();
        RegisterSplineTypes();
        RegisterTrainTypes();
    }
    void SetUp() override {
        PhysicsTest::SetUp();
        EventsManager::ClearAll();
        EventsManager::OnLevelFail += EventCallback<>(this, "fail", [this] { ++failures; });
    }
    void TearDown() override {
        PhysicsTest::TearDown();
        EventsManager::ClearAll();
    }
    /// A train on a straight 60 m track along x at 30 m/s (2 s a run), authored standing.
    TrainMovement* MakeTrain() {
        auto* track = GameObject::Create("Track")->AddComponent<SplinePath>();
        track->type = SplineType::Linear;
        track->SetPoints({SplinePoint({-30, 2, 0}), SplinePoint({30, 2, 0})});
        GameObject* go = GameObject::Create("Train");
        go->SetActive(false);
        go->AddComponent<BoxCollider>()->size = {3, 3, 12};
        go->AddComponent<Rigidbody>()->isKinematic = true;
        auto* f = go->AddComponent<SplineFollower>();
        f->spline = Ref<SplinePath>(track);
        f->followSpeed = 30.0f;
        f->follow = false;
        f->wrapMode = SplineWrapMode::Loop;
        auto* train = go->AddComponent<TrainMovement>();
        train->spline = Ref<SplineFollower>(f);
        train->greenLight = GameObject::Create("Green");
        train->yellowLight = GameObject::Create("Yellow");
        train->yellowLight->SetActive(false);
        go->SetActive(true);
        return train;
    }
    /// "run" or "wait", as the lamps show it.
    static std::string Shows(TrainMovement* t) {
        bool yellow = t->yellowLight->activeSelf(), green = t->greenLight->activeSelf();
        if (yellow == green) return "both";
        return yellow ? "run" : "wait";
    }
    int failures = 0;
};

TEST_F(TrainTest, ATrainAuthoredStandingLeavesAtOnceAndStandsEightSecondsBetweenRuns) {
    TrainMovement* train = MakeTrain();
    Step();
    EXPECT_TRUE(train->isMoving) << "departs in its first frame";
    EXPECT_EQ(Shows(train), "run");
    // Record each change of what the lamps show, with the time it happened.
    std::vector<std::pair<std::string, float>> changes{{Shows(train), Time::time()}};
    for (int frame = 0; frame < 60 * 21; ++frame) {
        Step();
        if (Shows(train) != changes.back().first) changes.push_back({Shows(train), Time::time()});
    }
    // run 2 s, wait 8 s, run 2 s, wait 8 s, run.
    ASSERT_EQ(changes.size(), 5u);
    const char* want[] = {"run", "wait", "run", "wait", "run"};
    const float at[] = {0.0f, 2.0f, 10.0f, 12.0f, 20.0f};
    for (size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].first, want[i]) << i;
        EXPECT_NEAR(changes[i].second, at[i], 0.1f) << i;
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(TrainTest, HittingThePlayerFailsTheLevelOnce) {
    AddGround();
    TrainMovement* train = MakeTrain();
    // The player's car stands on the rails in the middle of the track; other bodies do not count.
    Rigidbody* bystander = AddBox({-15, 2, 3.5f}, {2, 1.5f, 4}, 1200.0f);
    (void)bystander;
    Rigidbody* car = AddBox({0, 0.75f, 0}, {2, 1.5f, 4}, 1200.0f);
    car->gameObject()->SetTag("Player");
    Simulate(1.5f);
    EXPECT_TRUE(train->playerHit);
    EXPECT_EQ(failures, 1);
    // The car is pushed along and touched again on later runs: still one failure.
    car->transform()->SetPosition({0, 0.75f, 0});
    Simulate(12.0f);
    EXPECT_EQ(failures, 1);
}

} // namespace
