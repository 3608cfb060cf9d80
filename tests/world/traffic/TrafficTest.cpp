// Traffic as a driver at the junction sees it: the light group's order and timing, cars that
// halt only inside a red stop line and go on green, the spawner's placement, and a car that
// the player rams leaving its route for good.
#include "tests/engine/physics/PhysicsTest.h"

#include "core/singletons/Register.h"
#include "game/events/EventsManager.h"
#include "world/traffic/LightChecker.h"
#include "world/traffic/Register.h"
#include "world/traffic/TrafficCar.h"
#include "world/traffic/TrafficCarManager.h"
#include "world/traffic/TrafficLightsManager.h"

#include "engine/scene/Instantiate.h"
#include "engine/scene/Register.h"
#include "engine/scene/Template.h"
#include "engine/spline/Register.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"

#include <functional>
#include <vector>

using namespace engine;

namespace {

class TrafficTest : public testsupport::PhysicsTest {
protected:
    void RegisterTypes() override {
        PhysicsTest::RegisterTypes();
        RegisterSceneTypes();
        RegisterSplineTypes();
        RegisterSingletonTypes();
        RegisterTrafficTypes();
    }
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        PhysicsTest::TearDown();
        EventsManager::ClearAll();
    }

    /// A light group of n lights, each with a red and a green lamp object, woken on creation.
    TrafficLightsManager* MakeGroup(int n, float changeTime = 5.0f, bool changeLights = true,
                                    std::vector<LightChecker*> checkers = {}) {
        GameObject* go = GameObject::Create("Lights");
        go->SetActive(false);
        auto* m = go->AddComponent<TrafficLightsManager>();
        m->lightChangeTime = changeTime;
        m->changeLights = changeLights;
        for (int i = 0; i < n; ++i) {
            TrafficLight light;
            light.redLight = GameObject::Create("Red" + std::to_string(i), go->transform());
            light.greenLight = GameObject::Create("Green" + std::to_string(i), go->transform());
            m->trafficLights.push_back(light);
        }
        for (LightChecker* c : checkers)
            m->lightCheckers.emplace_back(c);
        go->SetActive(true);
        return m;
    }
    /// Index of the one green light; -1 unless exactly one is green and the lamps agree.
    static int Green(const TrafficLightsManager& m) {
        int green = -1, count = 0;
        for (size_t i = 0; i < m.trafficLights.size(); ++i) {
            const TrafficLight& l = m.trafficLights[i];
            if (l.redLight->activeSelf() != l.isRedLight || l.greenLight->activeSelf() == l.isRedLight)
                return -1;
            if (!l.isRedLight) green = int(i), ++count;
        }
        return count == 1 ? green : -1;
    }

    /// A straight path along +z from z0 to z1 at ground level.
    SplinePath* MakePath(float z0, float z1, float x = 0.0f) {
        auto* path = GameObject::Create("Path")->AddComponent<SplinePath>();
        path->type = SplineType::Linear;
        path->SetPoints({SplinePoint({x, 0.6f, z0}), SplinePoint({x, 0.6f, z1})});
        return path;
    }
    /// A stop-line volume tagged "TrafficSignal" around z with a checker of light `index`.
    LightChecker* MakeStopLine(float z, int index) {
        GameObject* go = GameObject::Create("StopLine");
        go->SetTag("TrafficSignal");
        go->transform()->SetPosition({0, 0.6f, z});
        auto* box = go->AddComponent<BoxCollider>();
        box->size = {4, 2, 2};
        box->isTrigger = true;
        auto* c = go->AddComponent<LightChecker>();
        c->index = index;
        return c;
    }
};

// A traffic car as the level templates build it: kinematic body, box, follower, TrafficCar.
const char* kCar = R"json({
  "id": 1, "name": "TrafficCar", "transform": {"position": [50, 0, 50]},
  "components": [
    {"type": "BoxCollider", "fields": {"size": [1.8, 1.2, 4]}},
    {"type": "Rigidbody", "fields": {"mass": 900, "isKinematic": true}},
    {"type": "SplineFollower", "fields": {"followSpeed": 1, "follow": true}},
    {"type": "TrafficCar", "fields": {"followSpeed": 8,
        "splineFollower": {"ref": 1, "component": "SplineFollower"},
        "cars": [{"ref": 2}, {"ref": 3}]}}],
  "children": [{"id": 2, "name": "Red", "active": false}, {"id": 3, "name": "Blue", "active": false}]})json";

TEST_F(TrafficTest, LightsTurnGreenInListOrderFromTheOneAfterTheFirst) {
    TrafficLightsManager* m = MakeGroup(3, 5.0f);
    EXPECT_EQ(Green(*m), 1) << "start-up greens the light after index 0";
    // Each light stays green 5 s of game time; exactly one is green in every frame.
    std::vector<int> order{Green(*m)};
    for (int frame = 0; frame < 60 * 16; ++frame) {
        Step();
        int g = Green(*m);
        ASSERT_NE(g, -1) << "frame " << frame;
        if (g != order.back()) {
            order.push_back(g);
            EXPECT_NEAR(Time::time(), 5.0f * float(order.size() - 1), 0.05f) << "change to light " << g;
        }
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(TrafficTest, LightGroupStatesThatDoNotCycle) {
    // changeLights off: light 1 stays green for the whole level.
    TrafficLightsManager* still = MakeGroup(3, 5.0f, false);
    // A single light keeps its authored (red) state until the first change, then stays green.
    TrafficLightsManager* single = MakeGroup(1, 2.0f);
    EXPECT_TRUE(single->trafficLights[0].isRedLight);
    Simulate(2.5f);
    EXPECT_FALSE(single->trafficLights[0].isRedLight);
    Simulate(20.0f);
    EXPECT_EQ(Green(*still), 1);
    EXPECT_EQ(Green(*single), 0);
}

TEST_F(TrafficTest, ManualLightGreensTheNextOneAndRestartsTheWait) {
    TrafficLightsManager* m = MakeGroup(3, 5.0f);
    Simulate(3.0f);
    m->SetManualLight(2);
    EXPECT_EQ(Green(*m), 0) << "index 2 wraps to light 0";
    EXPECT_FLOAT_EQ(m->timer, 5.0f);
    Simulate(4.5f);
    EXPECT_EQ(Green(*m), 0) << "the 5 s wait started again at the manual change";
    Simulate(1.0f);
    EXPECT_EQ(Green(*m), 1);
}

TEST_F(TrafficTest, APausedGameClockFreezesTheCycle) {
    TrafficLightsManager* m = MakeGroup(3, 5.0f);
    Time::SetTimeScale(0.0f);
    Simulate(30.0f);
    EXPECT_EQ(Green(*m), 1);
    Time::SetTimeScale(1.0f);
    Simulate(5.1f);
    EXPECT_EQ(Green(*m), 2);
}

TEST_F(TrafficTest, CheckersReportTheirLightUnlessTheyIgnoreCars) {
    LightChecker* red = MakeStopLine(0, 0);
    LightChecker* green = MakeStopLine(10, 1);
    LightChecker* ignoring = MakeStopLine(20, 0);
    ignoring->canInteractAi = false;
    LightChecker* orphan = MakeStopLine(30, 0);
    LightChecker* badIndex = MakeStopLine(40, 7);
    TrafficLightsManager* m = MakeGroup(2, 5.0f, false, {red, green, ignoring, badIndex});
    EXPECT_EQ(red->lightsManager.get(), m);
    EXPECT_TRUE(red->IsRedLight());
    EXPECT_FALSE(green->IsRedLight());
    EXPECT_FALSE(ignoring->IsRedLight()) << "canInteractAi off never stops a car";
    // Content errors read as green, so a car drives on instead of waiting for ever.
    EXPECT_FALSE(orphan->IsRedLight());
    EXPECT_FALSE(badIndex->IsRedLight());
}

TEST_F(TrafficTest, ACarHaltsInsideARedStopLineAndGoesOnGreen) {
    SplinePath* path = MakePath(0, 100);
    LightChecker* line = MakeStopLine(40, 0);
    TrafficLightsManager* lights = MakeGroup(2, 5.0f, false, {line}); // light 0 red
    std::string error;
    auto tmpl = Template::Parse(kCar, "traffic car", error);
    ASSERT_TRUE(tmpl) << error;
    auto* car = Instantiate(tmpl)->GetComponent<TrafficCar>();
    car->AssignPath(path);
    SplineFollower* f = car->splineFollower.get();
    EXPECT_FLOAT_EQ(f->followSpeed, 8.0f) << "waking sets the follower's speed";
    int shown = int(car->cars[0]->activeSelf()) + int(car->cars[1]->activeSelf());
    EXPECT_EQ(shown, 1) << "one body is shown";

    // Full speed up to the line: 2 s at 8 m/s.
    Simulate(2.0f);
    EXPECT_NEAR(car->transform()->position().z, 16.0f, 0.5f);
    Simulate(6.0f);
    float stopped = car->transform()->position().z;
    EXPECT_GT(stopped, 37.0f) << "it stops only once inside the volume (39..41 plus its length)";
    EXPECT_LT(stopped, 41.0f);
    Simulate(3.0f);
    EXPECT_FLOAT_EQ(car->transform()->position().z, stopped) << "waits while red";
    lights->SetManualLight(1); // wraps: light 0 green
    Simulate(1.0f);
    EXPECT_NEAR(car->transform()->position().z, stopped + 8.0f, 0.6f) << "moves off at full speed";
}

TEST_F(TrafficTest, CarsWithAQueueGapWaitBehindTheOneStoppedAtTheLine) {
    SplinePath* path = MakePath(0, 100);
    LightChecker* line = MakeStopLine(40, 0);
    TrafficLightsManager* lights = MakeGroup(2, 5.0f, false, {line});
    std::string error;
    auto tmpl = Template::Parse(kCar, "traffic car", error);
    ASSERT_TRUE(tmpl) << error;
    std::vector<TrafficCar*> cars;
    for (double at : {0.15, 0.0}) {
        auto* car = Instantiate(tmpl)->GetComponent<TrafficCar>();
        car->queueGap = 3.0f;
        car->AssignPath(path);
        car->splineFollower->SetPercent(at);
        cars.push_back(car);
    }
    Simulate(8.0f);
    float first = cars[0]->transform()->position().z, second = cars[1]->transform()->position().z;
    EXPECT_GT(first, 37.0f) << "the first stops at the line";
    EXPECT_NEAR(first - second, 4.0f + 3.0f, 0.6f) << "the second a car's length and the gap behind";
    lights->SetManualLight(1);
    Simulate(2.0f);
    EXPECT_GT(cars[1]->transform()->position().z, second + 8.0f) << "both go on green";
    EXPECT_GT(cars[0]->transform()->position().z - cars[1]->transform()->position().z, 6.0f);
}

TEST_F(TrafficTest, QueueingFollowsTheCarAheadWhenItChangesPathPlaceOrState) {
    // A car standing still at z = 50 (on path A, or on path B beside it) and a queueing car
    // driving A from z = 20 at 8 m/s. After 4 s the blocker changes; 4 s later the queueing
    // car must stand where the new situation puts it: still queued (43 = 50 − 4 − 3), on
    // through z = 70, or queued behind the blocker's new place (63).
    struct Case {
        const char* name;
        bool blockerOnA;
        std::function<void(TrafficCar* blocker, TrafficCar* car, SplinePath* a, SplinePath* b)> change;
        float minZ, maxZ;
    };
    const std::vector<Case> cases = {
        {"nothing changes", true, [](TrafficCar*, TrafficCar*, SplinePath*, SplinePath*) {}, 41.0f, 45.5f},
        {"the blocker moves to the other path", true,
         [](TrafficCar* c, TrafficCar*, SplinePath*, SplinePath* b) { c->AssignPath(b); }, 70.0f, 100.0f},
        {"the blocker is knocked out", true,
         [](TrafficCar* c, TrafficCar*, SplinePath*, SplinePath*) { c->collidedWithPlayer = true; }, 70.0f,
         100.0f},
        {"the blocker is put behind", true,
         [](TrafficCar* c, TrafficCar*, SplinePath*, SplinePath*) { c->splineFollower->SetPercent(0.1); },
         70.0f, 100.0f},
        {"a car joins the path ahead", false,
         [](TrafficCar* c, TrafficCar*, SplinePath* a, SplinePath*) {
             c->AssignPath(a);
             c->splineFollower->SetPercent(0.7);
         },
         61.0f, 65.0f},
        {"the blocker is switched off", true,
         [](TrafficCar* c, TrafficCar*, SplinePath*, SplinePath*) { c->gameObject()->SetActive(false); },
         70.0f, 100.0f},
        {"the blocker is switched off and on again", true,
         [](TrafficCar* c, TrafficCar*, SplinePath*, SplinePath*) {
             c->gameObject()->SetActive(false);
             c->gameObject()->SetActive(true);
         },
         41.0f, 45.5f},
        {"the blocker's follower is taken away", true,
         [](TrafficCar* c, TrafficCar*, SplinePath*, SplinePath*) { c->splineFollower = nullptr; }, 70.0f,
         100.0f},
        {"the queueing car moves to the other path", true,
         [](TrafficCar*, TrafficCar* car, SplinePath*, SplinePath* b) { car->AssignPath(b); }, 70.0f, 100.0f},
        {"the queueing car is put past the blocker", true,
         [](TrafficCar*, TrafficCar* car, SplinePath*, SplinePath*) { car->splineFollower->SetPercent(0.6); },
         70.0f, 100.0f},
    };
    std::string error;
    auto tmpl = Template::Parse(kCar, "traffic car", error);
    ASSERT_TRUE(tmpl) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        SplinePath* a = MakePath(0, 100);
        SplinePath* b = MakePath(0, 100, 20);
        auto* blocker = Instantiate(tmpl)->GetComponent<TrafficCar>();
        blocker->followSpeed = 0.0f;
        blocker->splineFollower->SetFollowSpeed(0.0f);
        blocker->AssignPath(c.blockerOnA ? a : b);
        blocker->splineFollower->SetPercent(0.5);
        auto* car = Instantiate(tmpl)->GetComponent<TrafficCar>();
        car->queueGap = 3.0f;
        car->AssignPath(a);
        car->splineFollower->SetPercent(0.2);
        Simulate(4.0f);
        const float before = car->transform()->position().z;
        if (c.blockerOnA)
            EXPECT_NEAR(before, 43.0f, 1.0f) << "queued behind the blocker";
        else
            EXPECT_GT(before, 45.0f) << "nothing ahead";
        c.change(blocker, car, a, b);
        Simulate(4.0f);
        const float z = car->transform()->position().z;
        EXPECT_GE(z, c.minZ);
        EXPECT_LE(z, c.maxZ);
    }
}

TEST_F(TrafficTest, AQueueingCarStopsItsGapBehindTheNearestBumperAhead) {
    // Standing cars {fraction, length} and a queueing car of length 4 driving from a
    // fraction at 8 m/s with a 3 m gap. It must come to rest with its front bumper 3 m
    // behind the nearest rear bumper ahead along its path: `stop` metres along the path.
    struct Standing {
        double at;
        float length;
        bool knockedOut = false;
        bool onPath = true;
    };
    struct Case {
        const char* name;
        bool loop; // a 240 m rectangle driven in Loop mode, else 100 m straight
        std::vector<Standing> standing;
        double start;
        double stop;
    };
    const std::vector<Case> cases = {
        {"a long car ahead", false, {{0.5, 12.0f}}, 0.2, 50 - 6 - 3 - 2},
        {"mixed lengths: a longer car further on reaches back nearer",
         false,
         {{0.5, 4.0f}, {0.53, 16.0f}},
         0.2,
         53 - 8 - 3 - 2},
        {"mixed lengths: the short car is nearer", false, {{0.5, 4.0f}, {0.6, 8.0f}}, 0.2, 50 - 2 - 3 - 2},
        {"a knocked-out car is driven through", false, {{0.4, 4.0f, true}, {0.7, 4.0f}}, 0.2, 70 - 2 - 3 - 2},
        {"a car without a path is not in the way",
         false,
         {{0.4, 4.0f, false, false}, {0.7, 4.0f}},
         0.2,
         70 - 2 - 3 - 2},
        // 0.02 of 240 m past the start; from 0.85 the nearest car is across the wrap.
        {"across the loop's wrap", true, {{0.02, 4.0f}, {0.5, 4.0f}}, 0.85, 240 + 4.8 - 2 - 3 - 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        auto* path = GameObject::Create("Path")->AddComponent<SplinePath>();
        path->type = SplineType::Linear;
        if (c.loop) {
            path->isClosed = true;
            path->SetPoints({SplinePoint({0, 0.6f, 0}), SplinePoint({0, 0.6f, 100}),
                             SplinePoint({20, 0.6f, 100}), SplinePoint({20, 0.6f, 0})});
        } else {
            path->SetPoints({SplinePoint({0, 0.6f, 0}), SplinePoint({0, 0.6f, 100})});
        }
        const double length = path->CalculateLength();
        ASSERT_NEAR(length, c.loop ? 240.0 : 100.0, 1e-6);
        auto place = [&](float carLength, double at) {
            std::string text = kCar;
            text.replace(text.find("[1.8, 1.2, 4]"), 13, "[1.8, 1.2, " + std::to_string(carLength) + "]");
            std::string error;
            auto tmpl = Template::Parse(text, "traffic car", error);
            EXPECT_TRUE(tmpl) << error;
            auto* car = Instantiate(tmpl)->GetComponent<TrafficCar>();
            car->splineFollower->wrapMode = c.loop ? SplineWrapMode::Loop : SplineWrapMode::Default;
            car->AssignPath(path);
            car->splineFollower->SetPercent(at);
            return car;
        };
        for (const Standing& s : c.standing) {
            TrafficCar* other = place(s.length, s.at);
            other->followSpeed = 0.0f;
            other->splineFollower->SetFollowSpeed(0.0f);
            other->collidedWithPlayer = s.knockedOut;
            if (!s.onPath) other->splineFollower->SetSpline(nullptr);
        }
        TrafficCar* car = place(4.0f, c.start);
        car->queueGap = 3.0f;
        Simulate(12.0f);
        double at = car->splineFollower->GetPercent();
        if (c.loop && at < c.start) at += 1.0;
        EXPECT_NEAR(at * length, c.stop, 0.7);
        EXPECT_EQ(car->splineFollower->followSpeed, 0.0f) << "waiting";
    }
}

TEST_F(TrafficTest, TheSpawnerPlacesCarsAtTenthsOfEachPath) {
    std::string error;
    auto tmpl = Template::Parse(kCar, "traffic car", error);
    ASSERT_TRUE(tmpl) << error;
    SplinePath* a = MakePath(0, 100, -20);
    SplinePath* b = MakePath(0, 100, 20);
    SplinePath* c = MakePath(0, 100, 40);
    GameObject* go = GameObject::Create("Traffic");
    go->SetActive(false);
    auto* spawner = go->AddComponent<TrafficCarManager>();
    spawner->car = tmpl;
    spawner->trafficCars = {
        {Ref<SplinePath>(a), 3}, {Ref<SplinePath>(c), 0}, {Ref<SplinePath>(b), 2}, {Ref<SplinePath>(c), -1}};
    go->SetActive(true);
    // {path, fraction}: fractions summed in float and restarted for each path; counts below
    // 1 spawn nothing.
    const float f1 = 0.1f, f2 = 0.1f + 0.1f;
    const std::vector<std::pair<SplinePath*, double>> want{{a, 0.0}, {a, f1}, {a, f2}, {b, 0.0}, {b, f1}};
    ASSERT_EQ(spawner->spawned().size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        TrafficCar* car = spawner->spawned()[i].get();
        EXPECT_EQ(car->transform()->parent(), nullptr) << i;
        EXPECT_EQ(car->splineFollower->spline.get(), want[i].first) << i;
        EXPECT_EQ(car->splineFollower->GetPercent(), want[i].second) << i;
    }
    Step();
    EXPECT_NEAR(spawner->spawned()[2]->transform()->position().z, 20.0f, 0.5f)
        << "0.2 of 100 m, in place at start";
}

TEST_F(TrafficTest, RammingACarKnocksItOutOfItsRouteOnTheFirstHitOnly) {
    AddGround();
    int levelEvents = 0;
    EventsManager::OnLevelComplete += EventCallback<>(this, "c", [&] { ++levelEvents; });
    EventsManager::OnLevelFail += EventCallback<>(this, "f", [&] { ++levelEvents; });
    SplinePath* path = MakePath(0, 200);
    LightChecker* line = MakeStopLine(60, 0);
    MakeGroup(2, 5.0f, false, {line}); // red at z = 60
    std::string error;
    auto tmpl = Template::Parse(kCar, "traffic car", error);
    ASSERT_TRUE(tmpl) << error;
    auto* car = Instantiate(tmpl)->GetComponent<TrafficCar>();
    car->AssignPath(path);
    car->splineFollower->SetPercent(0.1); // z = 20
    car->followSpeed = 2.0f;
    car->splineFollower->SetFollowSpeed(2.0f);
    // The player's vehicle drives in from the side at 8 m/s.
    Rigidbody* player = AddBox({-8, 0.6f, 22}, {1.8f, 1.2f, 4}, 1200.0f);
    player->gameObject()->SetTag("Player");
    player->constraints = RigidbodyConstraints::FreezeRotation;
    for (int frame = 0; frame < 90; ++frame) {
        player->SetVelocity({8, player->velocity().y, 0});
        Step();
    }
    ASSERT_TRUE(car->collidedWithPlayer);
    auto* body = car->GetComponent<Rigidbody>();
    EXPECT_FALSE(body->isKinematic) << "a free physics body now";
    EXPECT_FALSE(car->splineFollower->enabled());
    EXPECT_FALSE(car->splineFollower->follow);
    EXPECT_GT(car->transform()->position().x, 0.5f) << "pushed off its lane";
    // It never returns to the path: the follower stands where it was hit, and the car comes
    // to rest where physics leaves it, off the lane.
    double percent = car->splineFollower->GetPercent();
    Simulate(5.0f);
    EXPECT_EQ(car->splineFollower->GetPercent(), percent);
    EXPECT_LT(body->velocity().magnitude(), 0.5f);
    EXPECT_GT(std::fabs(car->transform()->position().x), 0.5f);
    EXPECT_EQ(levelEvents, 0) << "ramming traffic raises no level event";
}

} // namespace
