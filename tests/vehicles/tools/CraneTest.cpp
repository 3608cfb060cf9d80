// The crane: aiming limits and the arm's reach, the base's heading seen from the camera, the
// jaw's ray, and the grab and release sequences with their timings and outcomes.
#include "tests/vehicles/tools/ToolsTest.h"

#include "vehicles/crane/CraneController.h"
#include "vehicles/dashboard/Tirrel_UIJoystick.h"
#include "world/objectives/VehicleDropArea.h"
#include "world/objectives/WreckedVehicle.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Outline.h"

using namespace engine;

namespace {

constexpr int kTargetLayer = 10;

class CraneTest : public toolstest::ToolsTest {
protected:
    /// A crane at the origin: the base turns at the origin, the arm starts at local z 1.5 and
    /// the jaw hangs 3 m up, 4.5 m ahead; the aiming point rests 6 m behind. The joystick is
    /// the second child of "Canvas", as in the game scene; its own easing is off, so a test
    /// sets its input directly.
    void MakeCrane(float cameraYaw = 0.0f) {
        auto* cam = Make("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        cam->transform()->SetRotation(Quaternion::Euler(0, cameraYaw, 0));
        GameObject* canvas = Make("Canvas");
        Make("SteeringWheel", {}, canvas->transform());
        stick = Make("Joystick", {}, canvas->transform())->AddComponent<Tirrel_UIJoystick>();
        stick->SetEnabled(false);

        GameObject* truck = Make("Truck");
        crane = truck->AddComponent<CraneController>();
        base = Make("Base", {}, truck->transform())->transform();
        arm = Make("Arm", {0, 3, 1.5f}, base)->transform();
        expander = Make("Expander", {}, base)->transform();
        jaw = Make("Jaw", {0, 0, 3}, arm)->transform();
        hold = Make("JawVehiclePos", {0, -1.45f, 0}, jaw)->transform();
        aim = Make("AimPoint", {0, 0, -6}, truck->transform())->transform();
        light = Make("Spot", {}, truck->transform())->AddComponent<Light>();
        crane->craneBase = base;
        crane->craneArm = arm;
        crane->jawBase = jaw;
        crane->jawVehiclePos = hold;
        crane->target = aim;
        crane->targetTransform = truck->transform();
        crane->spotLight = light;
        crane->vehicleMask = 1 << kTargetLayer;
        crane->canCompleteLevel = true;
        Step(1);
        crane->joystick = stick;
    }
    void Push(float h, float v, bool pressed = true) {
        stick->inputVector = {h, v};
        stick->_dragging = pressed;
    }
    /// A wreck (or a drop area, or a plain box) standing under the jaw.
    template <class Marker> Marker* Under() {
        GameObject* go = Box("Below", {0, 0.6f, 4.5f}, {1.8f, 1.2f, 4.0f}, kTargetLayer);
        auto* visual = Make("Visual", {}, go->transform());
        visual->AddComponent<Outline>()->SetEnabled(false);
        return go->AddComponent<Marker>();
    }
    float BaseYaw() const { return base->eulerAngles().y; }

    Tirrel_UIJoystick* stick = nullptr;
    CraneController* crane = nullptr;
    Transform *base = nullptr, *arm = nullptr, *expander = nullptr, *jaw = nullptr, *hold = nullptr,
              *aim = nullptr;
    Light* light = nullptr;
};

TEST_F(CraneTest, TheAimingSquareIsSixMetresEachWayAroundTheReferencePoint) {
    MakeCrane();
    EXPECT_EQ(crane->xLimits, Vector2(-6, 6));
    EXPECT_EQ(crane->zLimits, Vector2(-6, 6));
    Push(1.0f, 0.0f);
    Simulate(4.0f); // 5 m/s to the right, held at the limit
    EXPECT_NEAR(aim->localPosition().x, 6.0f, 1e-4f);
    EXPECT_NEAR(aim->localPosition().z, -6.0f, 1e-4f);
}

TEST_F(CraneTest, AnInputAlongXExtendsTheArmOnlyBeyondTwoPointFourMetres) {
    struct Case {
        float aimX;
        bool extends;
    };
    for (Case c : {Case{0.0f, false}, Case{2.0f, false}, Case{2.5f, true}, Case{-2.5f, true}}) {
        SCOPED_TRACE(c.aimX);
        Restart();
        MakeCrane();
        float h = c.aimX < 0.0f ? -1.0f : 1.0f;
        base->SetRotation(Quaternion::AngleAxis(h > 0 ? 90.0f : 270.0f, Vector3::up())); // already facing
        // The aiming point moves as it is pushed; keep it off the z threshold too.
        aim->SetLocalPosition({c.aimX, 0, -1});
        Push(h, 0.0f);
        Step(3);
        EXPECT_EQ(arm->localPosition().z > 1.5f + 1e-4f, c.extends);
    }
}

TEST_F(CraneTest, TheArmReachesWithTheDeflectionAndTheSleeveStretchesWithIt) {
    struct Case {
        float deflection;
        float reach;
        float sleeve;
    };
    // 1.5 + 8.5 × deflection; the sleeve's z scale is 1 + 17 × reach / 10.
    for (Case c : {Case{1.0f, 10.0f, 18.0f}, Case{0.5f, 5.75f, 10.775f}}) {
        SCOPED_TRACE(c.deflection);
        Restart();
        MakeCrane();
        base->SetRotation(Quaternion::AngleAxis(180.0f, Vector3::up()));
        Push(0.0f, -c.deflection);
        Simulate(1.0f);
        EXPECT_GT(arm->localPosition().z, 1.5f) << "on its way at 3.5 m/s";
        EXPECT_LT(arm->localPosition().z, c.reach);
        Simulate(3.0f);
        EXPECT_NEAR(arm->localPosition().z, c.reach, 1e-3f);
        EXPECT_NEAR(expander->localScale().z, c.sleeve, 1e-3f);
        EXPECT_EQ(expander->localPosition(), Vector3(0, 0, 3)) << "the sleeve sits at the base's end";
    }
}

TEST_F(CraneTest, TheBaseTurnsToTheJoysticksDirectionSeenFromTheCamera) {
    struct Case {
        float h, v, cameraYaw, heading;
    };
    for (Case c : {Case{0, 1, 0, 0}, Case{1, 0, 0, 90}, Case{0, -1, 0, 180}, Case{-1, 0, 0, 270},
                   Case{0, 1, 90, 90}, Case{1, 0, 90, 180}}) {
        SCOPED_TRACE(testing::Message() << c.h << "," << c.v << " camera " << c.cameraYaw);
        Restart();
        MakeCrane(c.cameraYaw);
        Push(c.h, c.v, false);
        Simulate(1.0f);
        float turned = Mathf::Abs(Mathf::DeltaAngle(0.0f, BaseYaw()));
        EXPECT_NEAR(turned, Mathf::Min(35.0f, Mathf::Abs(Mathf::DeltaAngle(0.0f, c.heading))), 1.0f)
            << "35 degrees per second";
        Simulate(5.0f);
        EXPECT_NEAR(Mathf::DeltaAngle(BaseYaw(), c.heading), 0.0f, 0.5f);
    }
}

TEST_F(CraneTest, TheJawsRayFindsAWreckOrADropAreaAndLightsTheSpotGreen) {
    const Color green(0, 1, 0, 1), white(1, 1, 1, 1);
    MakeCrane();
    Step(2);
    EXPECT_EQ(light->color, white) << "nothing below";

    auto* wreck = Under<WreckedVehicle>();
    Step(2);
    EXPECT_EQ(light->color, green);
    EXPECT_EQ(crane->currentVehicle.get(), wreck);
    EXPECT_TRUE(wreck->GetComponentInChildren<Outline>(true)->enabled()) << "the wreck is outlined";

    wreck->gameObject()->SetActive(false);
    Step(2);
    EXPECT_EQ(light->color, white) << "gone again";
    EXPECT_FALSE(crane->currentVehicle);
    EXPECT_FALSE(wreck->GetComponentInChildren<Outline>(true)->enabled());

    auto* area = Under<VehicleDropArea>();
    Step(2);
    EXPECT_EQ(light->color, green);
    EXPECT_EQ(crane->dropArea.get(), area);
    area->gameObject()->SetActive(false);

    // Something else on the layer changes nothing: the area stays remembered.
    crane->dropArea = area;
    light->color = green;
    Box("Crate", {0, 0.6f, 4.5f}, {1, 1, 1}, kTargetLayer);
    Step(2);
    EXPECT_EQ(light->color, green);
    EXPECT_EQ(crane->dropArea.get(), area);
}

TEST_F(CraneTest, TheHookButtonWithNothingBelowDoesNothing) {
    MakeCrane();
    crane->OnVehicleDetect();
    Step(2);
    EXPECT_FALSE(crane->jawDrop);
    EXPECT_EQ(hold->childCount(), 0);
}

TEST_F(CraneTest, TheGrabLiftsTheWreckAfterItsStepsAndHandsControlBackAfterSevenPointTwoSeconds) {
    MakeCrane();
    auto* wreck = Under<WreckedVehicle>();
    Step(2);
    ASSERT_EQ(crane->currentVehicle.get(), wreck);
    crane->OnVehicleDetect();
    EXPECT_TRUE(crane->jawDrop);
    Simulate(0.5f);
    crane->OnVehicleDetect(); // a second press during the grab starts nothing
    Simulate(0.6f);           // 1.1 s: four 0.3 s steps not yet done
    EXPECT_NE(wreck->transform()->parent(), hold);
    Simulate(0.2f); // 1.3 s
    EXPECT_EQ(wreck->transform()->parent(), hold) << "taken by the jaw at 1.2 s";
    EXPECT_EQ(wreck->GetComponent<Collider>(), nullptr) << "carried without its collider";
    Simulate(0.6f);
    EXPECT_LT(wreck->transform()->localPosition().magnitude(), 1e-3f) << "pulled to the holding point";
    Simulate(0.5f); // 2.4 s: lifted, the controls go back to driving
    EXPECT_FALSE(crane->currentVehicle);
    Simulate(4.5f); // 6.9 s
    EXPECT_TRUE(crane->jawDrop);
    Simulate(0.4f); // 7.3 s
    EXPECT_FALSE(crane->jawDrop);
    Simulate(0.6f);
    EXPECT_FALSE(crane->jawDrop) << "no second sequence";
}

TEST_F(CraneTest, TheReleaseSetsTheWreckDownAndTheLevelDecidesTheOutcome) {
    struct Case {
        bool canCompleteLevel;
        int completions;
    };
    for (Case c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.canCompleteLevel);
        Restart();
        toolstest::completions = 0;
        MakeCrane();
        crane->canCompleteLevel = c.canCompleteLevel;
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        GameObject* carried = Make("Carried", {}, hold);
        Under<VehicleDropArea>()->transform()->SetPosition({0, 0.05f, 4.5f});
        Step(2);
        ASSERT_TRUE(crane->dropArea);
        crane->OnVehicleDetect();
        Step(1);
        EXPECT_NE(carried->transform()->parent(), hold) << "let go";
        EXPECT_NE(carried->GetComponent<Rigidbody>(), nullptr) << "it falls";
        EXPECT_NE(carried->GetComponent<BoxCollider>(), nullptr) << "and lands";
        Simulate(2.0f); // 1.2 s of steps, then 1 s to the outcome
        EXPECT_EQ(toolstest::completions, 0);
        Simulate(0.3f);
        EXPECT_EQ(toolstest::completions, c.completions);
    }
}

TEST_F(CraneTest, InATutorialTheFirstWreckFoundFreezesTheCraneUntilTheHookButton) {
    MakeCrane();
    crane->tutorial = true;
    Under<WreckedVehicle>();
    Step(2);
    EXPECT_FALSE(crane->joystick) << "the crane waits for the hook button";
    Push(1.0f, 0.0f);
    Vector3 before = aim->localPosition();
    Simulate(0.5f);
    EXPECT_EQ(aim->localPosition(), before);
}

} // namespace
