// The fire truck's cannon (turning to the fire, then aimed within its limits), the water's
// particle hits, each fire going out once, and the last fire completing the level.
#include "tests/vehicles/tools/ToolsTest.h"

#include "vehicles/dashboard/Tirrel_UIJoystick.h"
#include "vehicles/fire/FireBrigaeController.h"
#include "vehicles/fire/FireExtinguisher.h"
#include "world/fire/Fire.h"
#include "world/fire/FireManager.h"

#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"

#include <vector>

using namespace engine;

namespace {

// Checks how fires go out, by direct calls and by water particles, and how the truck's cannon
// turns and aims. The fire tests build fires first and then a manager that holds them, since the
// manager counts the fires put out and raises the level's completion. The cannon tests use a rig
// of their own: a canvas with a joystick, a truck with cannon and water, and a target. There,
// SetRotation starts the turn, and the joystick takes over once canDetect is true.
class FireTest : public toolstest::ToolsTest {
protected:
    /// A fire: a solid box with flames and a light; its manager is set by the caller.
    Fire* MakeFire(Vector3 at) {
        GameObject* go = Box("Fire", at, {1.5f, 1.5f, 1.5f}, 11);
        auto* flames = Make("Flames", {}, go->transform())->AddComponent<ParticleSystem>();
        flames->emissionRate = 20;
        GameObject* glow = Make("Glow", {}, go->transform());
        glow->AddComponent<Light>()->intensity = 2.0f;
        auto* fire = go->AddComponent<Fire>();
        fire->light = glow;
        return fire;
    }
    FireManager* MakeManager(const std::vector<Fire*>& fires) {
        GameObject* go = Make("FireManager");
        // Kept inactive until the list is filled, because waking is when the fires are told their
        // manager. On an active object the manager would wake inside AddComponent, with no fires
        // in its list.
        go->SetActive(false);
        auto* manager = go->AddComponent<FireManager>();
        for (Fire* f : fires)
            manager->fires.emplace_back(f);
        go->SetActive(true); // wakes: each fire gets its manager
        return manager;
    }
};

TEST_F(FireTest, EachFireGoesOutOnceAndTheThirdOfThreeCompletesTheLevel) {
    std::vector<Fire*> fires = {MakeFire({0, 1, 10}), MakeFire({3, 1, 10}), MakeFire({6, 1, 10})};
    FireManager* manager = MakeManager(fires);
    for (Fire* f : fires)
        EXPECT_EQ(f->firemanager.get(), manager);
    Step(5);

    fires[0]->DecreaseFire();
    fires[0]->DecreaseFire(); // struck again: already out
    fires[1]->DecreaseFire();
    EXPECT_EQ(manager->currentFireCount, 2);
    EXPECT_EQ(toolstest::completions, 0);
    fires[2]->DecreaseFire();
    EXPECT_EQ(manager->currentFireCount, 3);
    EXPECT_EQ(toolstest::completions, 1);
    // A fourth call on a fire that is already out must not raise completion a second time.
    fires[2]->DecreaseFire();
    EXPECT_EQ(toolstest::completions, 1);

    // Out: the flames stop and the light dims, then goes off.
    auto* flames = fires[0]->GetComponentInChildren<ParticleSystem>();
    EXPECT_FALSE(flames->isEmitting());
    // The glow starts at intensity 2. After 0.5 s it must be under 1.5 but still active, and by
    // 1.2 s in all it must be switched off.
    Simulate(0.5f);
    GameObject* glow = fires[0]->light.get();
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_LT(glow->GetComponent<Light>()->intensity, 1.5f);
    Simulate(0.7f);
    EXPECT_FALSE(glow->activeSelf());
}

TEST_F(FireTest, WaterParticlesThatStrikeAFirePutItOut) {
    Fire* fire = MakeFire({0, 1, 8});
    Fire* other = MakeFire({6, 1, 8});
    MakeManager({fire, other});
    // The nozzle faces +z at the height of the fires. The near face of the first fire is at z =
    // 7.25, which water at 20 units per second reaches in about 0.36 s, well inside its 1 s
    // lifetime. The other fire begins at x = 5.25, far outside a jet with no spread.
    GameObject* nozzle = Make("Nozzle", {0, 1, 0});
    auto* water = nozzle->AddComponent<ParticleSystem>();
    water->playOnAwake = false;
    water->startSpeed = 20;
    water->startLifetime = 1;
    water->shapeAngle = 0;
    water->shapeRadius = 0.01f;
    water->emissionRate = 60;
    water->simulationSpace = ParticleSystemSimulationSpace::World;
    water->collision = true;
    water->lifetimeLoss = 1;
    nozzle->AddComponent<FireExtinguisher>();
    Step(2);
    // Two frames without water come first, so a fire that goes out later was put out by the jet.
    EXPECT_FALSE(fire->fireDecreased);
    water->Play();
    Simulate(1.0f);
    EXPECT_TRUE(fire->fireDecreased);
    EXPECT_FALSE(other->fireDecreased) << "only the fire in the jet";
}

class CannonTest : public toolstest::ToolsTest {
protected:
    // Builds the canvas before the truck, because the controller finds the joystick by itself and
    // is handed only the cannon and the water. Tests write inputVector directly, with the joystick
    // component disabled.
    void MakeTruck() {
        GameObject* canvas = Make("Canvas");
        Make("SteeringWheel", {}, canvas->transform());
        stick = Make("Joystick", {}, canvas->transform())->AddComponent<Tirrel_UIJoystick>();
        stick->SetEnabled(false);
        GameObject* truck = Make("FireTruck");
        cannon = Make("Cannon", {0, 2, 0}, truck->transform());
        water = Make("Water", {0, 0, 0.8f}, cannon->transform())->AddComponent<ParticleSystem>();
        // Stopped here, so that isPlaying later shows that the controller started the water.
        water->Stop(true);
        controller = truck->AddComponent<FireBrigaeController>();
        controller->hook = cannon;
        controller->waterParticle = water;
        target = Make("FireTarget", {0, 2, 20})->transform();
        Simulate(1.1f); // the joystick is looked for a second after start
    }
    /// The cannon's local pitch and yaw in -180..180.
    Vector2 Aim() const {
        Vector3 e = cannon->transform()->localEulerAngles();
        // Folding makes the lower limits comparable: a reading of 345 degrees comes out as -15.
        return {Mathf::DeltaAngle(0.0f, e.x), Mathf::DeltaAngle(0.0f, e.y)};
    }

    Tirrel_UIJoystick* stick = nullptr;
    GameObject* cannon = nullptr;
    ParticleSystem* water = nullptr;
    FireBrigaeController* controller = nullptr;
    Transform* target = nullptr;
};

TEST_F(CannonTest, TheCannonTurnsToTheFireThenTheWaterStartsAndTheJoystickAims) {
    MakeTruck();
    ASSERT_EQ(controller->joystick.get(), stick);
    target->SetPosition({20, 2, 20}); // 45 degrees to the right
    stick->inputVector = {1, 0};
    controller->SetRotation(target);
    // The turn is still under way after 0.3 s and done by 0.6 s; canDetect and the water both
    // change between the two checks.
    Simulate(0.3f);
    EXPECT_FALSE(controller->canDetect);
    EXPECT_FALSE(water->isPlaying());
    EXPECT_LT(Aim().y, 44.0f) << "still turning; the joystick does not move it yet";
    Simulate(0.3f);
    EXPECT_TRUE(controller->canDetect);
    EXPECT_TRUE(water->isPlaying());
    stick->inputVector = {0, 0};
    Step(1);
    EXPECT_NEAR(Aim().y, 45.0f, 0.5f);
}

TEST_F(CannonTest, FullInputTurnsFiftyDegreesASecondSidewaysAndTwentyFiveUpToTheLimits) {
    struct Case {
        Vector2 input;
        Vector2 afterHalfSecond; // pitch, yaw
        Vector2 atLimit;
    };
    // Half a second gives 50 * 0.5 = 25 degrees of yaw or 25 * 0.5 = 12.5 of pitch. The limits are
    // met after 0.9 s (45 degrees) and 0.6 s (15 degrees), so the further 2 s of input push
    // against them.
    for (Case c : {Case{{1, 0}, {0, 25}, {0, 45}}, Case{{-1, 0}, {0, -25}, {0, -45}},
                   Case{{0, 1}, {12.5f, 0}, {15, 0}}, Case{{0, -1}, {-12.5f, 0}, {-15, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.input.x << "," << c.input.y);
        // The previous row left its cannon at a limit, so each row begins with a new truck.
        Restart();
        MakeTruck();
        controller->SetRotation(target); // straight ahead
        // Waits until the joystick has control even though the target is straight ahead; input
        // given before canDetect would spoil the half-second measurement.
        Simulate(0.6f);
        ASSERT_TRUE(controller->canDetect);
        stick->inputVector = c.input;
        Simulate(0.5f);
        EXPECT_NEAR(Aim().x, c.afterHalfSecond.x, 0.6f);
        EXPECT_NEAR(Aim().y, c.afterHalfSecond.y, 0.6f);
        Simulate(2.0f);
        EXPECT_NEAR(Aim().x, c.atLimit.x, 1e-3f);
        EXPECT_NEAR(Aim().y, c.atLimit.y, 1e-3f);
    }
}

} // namespace
