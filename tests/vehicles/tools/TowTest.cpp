// The tow truck's boom (four headings, expander home → turn → out) and hook (swing, ground
// keeping, hooking a vehicle with P), on the "Horizontal" and "Vertical" axes.
#include "tests/vehicles/tools/ToolsTest.h"

#include "vehicles/tow/TowController.h"
#include "vehicles/tow/TowHookController.h"
#include "vehicles/tow/TowPad.h"

#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// Runs the tow truck's boom, its hook and the on-screen pad through simulated time and compares
// angles, distances and attachment with the expected rates. Boom tests push an axis through Hold
// and read Heading and Reach, following the cycle of retracting, turning and extending. Hook tests
// build a rig above a ground box, then press P or hold the axes. The pad test reuses the boom's
// rig and drives it by pointer calls in place of axes. Frames must run between an input and its
// check, since the movement happens over time.
class TowTest : public toolstest::ToolsTest {
protected:
    void MakeBoom() {
        GameObject* pivot = Make("Boom");
        expander = Make("Expander", {}, pivot->transform())->transform();
        boom = pivot->AddComponent<TowController>();
        boom->expander = expander;
        Step(1);
    }
    void Hold(const char* axis, float value) {
        // Clears all four axes first, so a new direction replaces the old one and never adds to
        // it. A value of 0 therefore lets go of everything, whichever axis is named.
        for (const char* a : {"Horizontal", "Vertical", "RightStickHorizontal", "RightStickVertical"})
            ScriptedInput::ClearAxisRaw(a);
        if (value != 0.0f) ScriptedInput::SetAxisRaw(axis, value);
    }
    // A raw Euler angle, so a heading near 0 may read as almost 360. Compare it through
    // Mathf::DeltaAngle, as the tests do.
    float Heading() const { return boom->transform()->localEulerAngles().y; }
    float Reach() const { return expander->localPosition().z; }

    TowController* boom = nullptr;
    Transform* expander = nullptr;
};

TEST_F(TowTest, EachDirectionTurnsTheBoomToItsHeadingThenExtendsTheExpander) {
    struct Case {
        const char* axis;
        float value;
        float heading;
    };
    // The arrow keys' axes and a controller's right stick turn it alike.
    for (Case c : {Case{"Horizontal", 1.0f, 90.0f}, Case{"Horizontal", -1.0f, 270.0f},
                   Case{"Vertical", 1.0f, 180.0f}, Case{"Vertical", -1.0f, 0.0f},
                   Case{"RightStickHorizontal", -1.0f, 270.0f}, Case{"RightStickVertical", 1.0f, 180.0f}}) {
        SCOPED_TRACE(std::string(c.axis) + " " + std::to_string(c.value));
        Restart();
        MakeBoom();
        Hold(c.axis, c.value);
        // 360 degrees per second: a quarter turn takes 0.25 s, the expander waits for it.
        Simulate(0.2f);
        // Heading 0 is where the boom already points, so that row has no turn to wait for and its
        // expander may be moving by now. The other rows have turned at most 72 degrees in 0.2 s.
        if (c.heading != 0.0f) {
            EXPECT_NEAR(Reach(), 0.0f, 1e-4f) << "no extension before the turn is done";
        }
        // Brings the total to 0.8 s, enough for the longest turn here, the half turn to 180
        // degrees, which takes 0.5 s.
        Simulate(0.6f);
        EXPECT_NEAR(Mathf::DeltaAngle(Heading(), c.heading), 0.0f, 1.0f);
        // 2 units per second out to the limit of 2, and it stays there.
        Simulate(1.5f);
        // For the half turn this is 0.5 s of turning and 1 s of extending, within the 2.3 s that
        // have passed.
        EXPECT_NEAR(Reach(), 2.0f, 1e-4f);
        Simulate(1.0f);
        EXPECT_NEAR(Reach(), 2.0f, 1e-4f);
    }
}

TEST_F(TowTest, ANewDirectionRetractsFullyBeforeTheBoomTurns) {
    MakeBoom();
    Hold("Horizontal", 1.0f);
    Simulate(2.0f);
    ASSERT_NEAR(Reach(), 2.0f, 1e-4f);
    Hold("Horizontal", -1.0f);
    Simulate(0.5f);
    EXPECT_NEAR(Reach(), 1.0f, 0.05f) << "half way home after half a second";
    EXPECT_NEAR(Mathf::DeltaAngle(Heading(), 90.0f), 0.0f, 0.5f) << "the boom waits for the expander";
    Simulate(0.6f); // home after 1 s, then 0.1 s of turning at 360 degrees per second
    // From 90 to 270 is exactly half a turn, so either way round is accepted, hence the Abs. One
    // frame at 60 per second turns 6 degrees, and the tolerance of 8 leaves room for that.
    EXPECT_NEAR(Mathf::Abs(Mathf::DeltaAngle(Heading(), 90.0f)), 36.0f, 8.0f) << "home, it turns";
    // The whole change takes 1 s to retract, 0.5 s to turn and 1 s to extend. That is 2.5 s of the
    // 2.6 s simulated since the new direction, so a slower rate would fail here.
    Simulate(1.5f);
    EXPECT_NEAR(Mathf::DeltaAngle(Heading(), 270.0f), 0.0f, 1.0f);
    EXPECT_NEAR(Reach(), 2.0f, 1e-4f) << "and extends again";
}

TEST_F(TowTest, LettingGoStopsTheBoomAndTheSameDirectionResumesTheExtension) {
    MakeBoom();
    Hold("Horizontal", 1.0f);
    Simulate(0.6f); // turned (0.25 s), then about 0.7 units out
    float stopped = Reach();
    // The expander must be caught part of the way out: at home or at its limit it would stand
    // still anyway, and the check after release would prove nothing.
    ASSERT_GT(stopped, 0.3f);
    ASSERT_LT(stopped, 1.5f);
    Hold("Horizontal", 0.0f);
    Simulate(0.5f);
    EXPECT_NEAR(Reach(), stopped, 1e-4f) << "released, the expander stays where it is";
    EXPECT_TRUE(boom->expandStopped);
    Hold("Horizontal", 1.0f);
    // About 1.3 units remain, which take 0.65 s at 2 units per second.
    Simulate(1.5f);
    EXPECT_NEAR(Reach(), 2.0f, 1e-4f);
}

TEST_F(TowTest, AxisValuesUpToTheDeadZoneAreNoInput) {
    for (float value : {0.1f, 0.11f}) {
        SCOPED_TRACE(value);
        Restart();
        MakeBoom();
        Hold("Horizontal", value);
        Simulate(1.0f);
        bool moved = Mathf::Abs(Mathf::DeltaAngle(Heading(), 0.0f)) > 1.0f;
        // The expectation comes from the constant itself, with a strict comparison, so a value
        // equal to the dead zone counts as no input. If kDeadZone moves outside the range of these
        // two samples, change them too, or only one side is tested.
        EXPECT_EQ(moved, value > TowController::kDeadZone);
    }
}

class TowHookTest : public toolstest::ToolsTest {
protected:
    /// A hook 3 m above a ground box, and a car-sized body tagged tag whose top is depth
    /// metres below the hook.
    void MakeRig(float depth, const char* tag) {
        // One metre thick and centred at -0.5, so the ground's surface is at y = 0 and the hook
        // hangs 3 m above it.
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        GameObject* truck = Make("Truck");
        hook = Make("Hook", {0, 3, 0}, truck->transform());
        controller = truck->AddComponent<TowHookController>();
        controller->hook = hook;
        controller->groundDistance = 1;
        // Half the car's height is 0.5, so its top is at 3 - depth. For a depth of 1.5 the centre
        // is at 1.0, the top at 1.5 and the underside at 0.5, clear of the ground.
        car = Box("Car", {0, 3 - depth - 0.5f, 0}, {1.8f, 1.0f, 4.0f}, 10);
        car->SetTag(tag);
        body = car->AddComponent<Rigidbody>();
        // Without this a car placed above the ground would fall and change the depth under test.
        body->useGravity = false;
        Step(1);
    }
    // Holds the key for one frame and leaves it up for another, so a later call is a new press.
    void PressP() {
        ScriptedInput::PressKey(KeyCode::P);
        Step(1);
        ScriptedInput::ReleaseKey(KeyCode::P);
        Step(1);
    }

    GameObject* hook = nullptr;
    GameObject* car = nullptr;
    Rigidbody* body = nullptr;
    TowHookController* controller = nullptr;
};

TEST_F(TowHookTest, PHooksOnlyAVehicleWithinReachBelowTheHook) {
    struct Case {
        float depth;
        const char* tag;
        bool hooked;
    };
    // The first row meets both conditions and each of the others breaks one: too deep, or the
    // wrong tag. The reach under test thus lies between 1.5 and 2.5 m.
    for (Case c :
         {Case{1.5f, "Vehicle", true}, Case{2.5f, "Vehicle", false}, Case{1.5f, "Untagged", false}}) {
        SCOPED_TRACE(std::to_string(c.depth) + " " + c.tag);
        Restart();
        MakeRig(c.depth, c.tag);
        PressP();
        EXPECT_EQ(controller->isVehicleAttached, c.hooked);
        EXPECT_EQ(car->transform()->parent() == hook->transform(), c.hooked);
        EXPECT_EQ(body->isKinematic, c.hooked);
    }
}

TEST_F(TowHookTest, DetachLetsTheVehicleGo) {
    MakeRig(1.5f, "Vehicle");
    PressP();
    ASSERT_TRUE(controller->isVehicleAttached);
    // Detaching has to undo each change that hooking made: the parent, the kinematic body and the
    // remembered vehicle.
    controller->DetachVehicle();
    EXPECT_FALSE(controller->isVehicleAttached);
    EXPECT_EQ(car->transform()->parent(), nullptr);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_FALSE(controller->detectedVehicle);
}

TEST_F(TowHookTest, TheHookSwingsOnlyWithBothAxesHeldAndKeepsWithinItsQuarterTurn) {
    MakeRig(1.5f, "Untagged");
    auto yaw = [&] { return Mathf::DeltaAngle(0.0f, hook->transform()->localEulerAngles().y); };
    ScriptedInput::SetAxisRaw("Horizontal", 1.0f);
    Simulate(0.5f);
    EXPECT_NEAR(yaw(), 0.0f, 1e-3f) << "the horizontal axis alone does not swing it";
    ScriptedInput::SetAxisRaw("Vertical", 1.0f);
    Simulate(0.5f);
    EXPECT_NEAR(yaw(), 25.0f, 1.0f) << "50 degrees per second";
    // Two more seconds would add 100 degrees to the 25 already turned, but the swing stops at 90.
    Simulate(2.0f);
    EXPECT_NEAR(yaw(), 90.0f, 1.0f) << "no further than a quarter turn";
    ScriptedInput::SetAxisRaw("Horizontal", -1.0f);
    Simulate(1.0f);
    EXPECT_NEAR(yaw(), 40.0f, 1.5f) << "and back the other way";
    // From 40 degrees, 2 s back would lead to -60. The swing ends at 0 instead, so its range is 0
    // to 90 and not symmetrical.
    Simulate(2.0f);
    EXPECT_NEAR(yaw(), 0.0f, 1.0f);
}

TEST_F(TowHookTest, TheHookTipsUpWhenTheGroundComesCloserThanItsClearance) {
    struct Case {
        float clearance;
        bool tips;
    };
    for (Case c : {Case{2.0f, false}, Case{4.0f, true}}) {
        SCOPED_TRACE(c.clearance);
        Restart();
        MakeRig(1.5f, "Untagged");
        // The car's top is only 1.5 m below the hook. Switching it off leaves the 3 m down to the
        // ground as the distance that counts.
        car->SetActive(false);
        controller->desiredDistanceToGround = c.clearance;
        Simulate(0.1f);
        // A clearance of 2 is met by the 3 m drop, while 4 is missed by one metre: 50 degrees per
        // second over 0.1 s gives 5 degrees.
        float pitch = Mathf::DeltaAngle(0.0f, hook->transform()->localEulerAngles().x);
        // One metre too close: 50 degrees per second per metre.
        EXPECT_NEAR(pitch, c.tips ? 5.0f : 0.0f, 1.0f);
        Simulate(2.0f);
        pitch = Mathf::DeltaAngle(0.0f, hook->transform()->localEulerAngles().x);
        EXPECT_LE(pitch, controller->maxXRotation + 1e-3f);
    }
}

} // namespace

namespace {

// Takes over the boom rig of TowTest, so the pad's effect can be read from the boom's heading.
class TowPadTest : public TowTest {};

TEST_F(TowPadTest, TheOnScreenPadTurnsTheBoomAndItsHookButtonStandsForP) {
    GameObject* padGo = Make("TowPad");
    padGo->AddComponent<TowPad>();
    auto* right = Make("Right", {}, padGo->transform())->AddComponent<TowPadButton>();
    right->axis = "Horizontal";
    right->value = 1.0f;
    // This button is given no axis or value; pressing it is what HookPressed reports.
    auto* hookButton = Make("Hook", {}, padGo->transform())->AddComponent<TowPadButton>();
    MakeBoom();
    right->OnPointerDown({});
    Simulate(0.5f);
    EXPECT_NEAR(Mathf::DeltaAngle(Heading(), 90.0f), 0.0f, 1.0f) << "held, the right button turns the boom";
    right->OnPointerUp({});
    EXPECT_EQ(TowPad::Axis("Horizontal"), 0.0f);

    hookButton->OnPointerDown({});
    EXPECT_TRUE(TowPad::HookPressed()) << "in the frame it went down";
    // The button has not been let go, yet the press is gone after one frame, so holding it does
    // not repeat the hook action.
    Step(1);
    EXPECT_FALSE(TowPad::HookPressed());
    padGo->SetActive(false);
    right->OnPointerDown({});
    EXPECT_EQ(TowPad::Axis("Horizontal"), 0.0f) << "a hidden pad pushes nothing";
}

} // namespace
