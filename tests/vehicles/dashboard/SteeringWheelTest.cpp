// The steering wheel as a finger drives it: the accumulation of the finger's angle around the
// centre on both halves, the full lock, the dead zone, the return to the centre, the input's
// rounding, the model's axis, the press events and what disabling does.
#include "tests/vehicles/dashboard/DashboardTest.h"

#include "engine/ui/Image.h"

using namespace engine;
using dashtest::BoolRecorder;

namespace {

class SteeringWheelTest : public dashtest::DashboardTest {};

TEST_F(SteeringWheelTest, TheWheelAccumulatesTheFingersMotionAroundItsCentre) {
    Tirrel_UISteeringWheelController* wheel = MakeWheel();
    Step();
    ASSERT_EQ(wheel->steeringWheelCenter, centre);
    struct Case {
        const char* what;
        float from, to; // bearings, degrees clockwise from screen up
        float angle;    // wheel angle after the drag
        float input;
    } cases[] = {
        {"clockwise on the right half turns right", 0, 90, 90, 0.33f},
        {"counter-clockwise on the right half turns left", 90, 5, -85, -0.31f},
        {"clockwise on the left half turns right too", 185, 355, 170, 0.63f},
        {"clockwise across the bottom turns right", 95, 265, 160, 0.59f},
        {"counter-clockwise across the bottom turns left", 265, 95, -160, -0.59f},
        {"past full lock clockwise stays at +270", 5, 455, 270, 1.0f},
        {"past full lock counter-clockwise stays at -270", -5, -455, -270, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DragAround(c.from, c.to);
        EXPECT_NEAR(wheel->steeringWheelAngle, c.angle, 0.01f);
        EXPECT_FLOAT_EQ(wheel->input, c.input);
        EXPECT_TRUE(wheel->isSteeringWheelPressed());
        Up(AtBearing(c.to));
        EXPECT_FALSE(wheel->steeringWheelPressed);
        wheel->steeringWheelAngle = 0;
        Step();
    }
    // From full lock, the first few degrees back count at once (no wind-up beyond the lock).
    DragAround(5, 455);
    for (float b = 445; b >= 405; b -= 10)
        Move(AtBearing(b));
    EXPECT_NEAR(wheel->steeringWheelAngle, 220, 0.01f);
    Up(AtBearing(405));
}

TEST_F(SteeringWheelTest, TheDeadZoneIgnoresTheFingerButKeepsTrackOfItsAngle) {
    Tirrel_UISteeringWheelController* wheel = MakeWheel();
    Step();
    Down(AtBearing(0));            // touch angle 0
    Move(centre + Vector2(2, -2)); // 2.8 px from the centre, touch angle 135: no turn
    EXPECT_EQ(wheel->steeringWheelAngle, 0.0f);
    EXPECT_NEAR(wheel->steeringWheelTempAngle, 135.0f, 1e-3f);
    Move(AtBearing(90)); // out of the zone at touch angle 90: 90 − 135
    EXPECT_NEAR(wheel->steeringWheelAngle, -45.0f, 1e-3f)
        << "measured from the angle seen in the zone, no jump";
    Up(AtBearing(90));
}

TEST_F(SteeringWheelTest, ReleasedTheWheelReturnsByTheResetSpeedPerFrame) {
    Tirrel_UISteeringWheelController* wheel = MakeWheel();
    Transform* model = GameObject::Create("WheelModel")->transform();
    wheel->SetDashboardWheel(SteeringDirection::ZAxis, model);
    Step();
    struct Case {
        const char* what;
        float start;
        std::vector<float> angles; // the wheel angle after each frame
        std::vector<float> model;  // the model's z angle (signed) after each frame
    } cases[] = {
        {"30: 10, then snapped to 0 with the model a frame behind", 30, {10, 0, 0}, {10, 10, 0}},
        {"-30 the same way to the left", -30, {-10, 0, 0}, {-10, -10, 0}},
        {"exactly the reset speed steps to 0 with the model", 20, {0, 0}, {0, 0}},
        {"under the reset speed snaps without moving the model", 15, {0, 0}, {15, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The model shows the start angle, as the frame before would have left it.
        model->SetLocalEulerAngles({0, 0, c.start});
        wheel->steeringWheelAngle = c.start;
        for (size_t i = 0; i < c.angles.size(); ++i) {
            Step();
            EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, c.angles[i]) << "frame " << i + 1;
            EXPECT_NEAR(Mathf::DeltaAngle(0, model->localEulerAngles().z), c.model[i], 1e-3f)
                << "frame " << i + 1;
        }
    }
}

TEST_F(SteeringWheelTest, InputIsTheAngleInHundredthsOfTheLockRoundedHalfToEven) {
    Tirrel_UISteeringWheelController* wheel = MakeWheel();
    Step();
    wheel->steeringWheelResetPosSpeed = 0; // hold the angle while released
    struct Case {
        float angle, input;
    } cases[] = {
        {135, 0.5f},    // half lock
        {-270, -1.0f},  // full left
        {270, 1.0f},    // full right
        {1.35f, 0.0f},  // 0.5 hundredths: to the even 0
        {6.75f, 0.02f}, // 2.5: to 2
        {9.45f, 0.04f}, // 3.5: to 4
        {12.15f, 0.04f} // 4.5: to 4
    };
    for (const Case& c : cases) {
        wheel->steeringWheelAngle = c.angle;
        Step();
        EXPECT_FLOAT_EQ(wheel->input, c.input) << "angle " << c.angle;
    }
}

TEST_F(SteeringWheelTest, TheModelTurnsAboutTheLevelsAxis) {
    Tirrel_UISteeringWheelController* wheel = MakeWheel();
    Transform* model = GameObject::Create("WheelModel")->transform();
    Step();
    wheel->steeringWheelResetPosSpeed = 0;
    struct Case {
        SteeringDirection direction;
        Vector3 euler; // for a wheel angle of 30, starting from (5, 6, 7)
    } cases[] = {
        {SteeringDirection::XAxis, {30, 6, 7}},     {SteeringDirection::YAxis, {5, 30, 7}},
        {SteeringDirection::ZAxis, {5, 6, 30}},     {SteeringDirection::XInverse, {330, 6, 7}},
        {SteeringDirection::YInverse, {5, 330, 7}}, {SteeringDirection::ZInverse, {5, 6, 330}},
    };
    for (const Case& c : cases) {
        model->SetLocalEulerAngles({5, 6, 7});
        wheel->SetDashboardWheel(c.direction, model);
        wheel->steeringWheelAngle = 30;
        Step();
        Vector3 e = model->localEulerAngles();
        EXPECT_NEAR(e.x, c.euler.x, 1e-2f) << int(c.direction);
        EXPECT_NEAR(e.y, c.euler.y, 1e-2f) << int(c.direction);
        EXPECT_NEAR(e.z, c.euler.z, 1e-2f) << int(c.direction);
    }
}

TEST_F(SteeringWheelTest, TheTouchAreaMovesOverTheLevelsWheelModel) {
    Tirrel_UISteeringWheelController* wheel = MakeWheel();
    Transform* model = GameObject::Create("WheelModel")->transform();
    model->SetPosition({1, -2, 5});
    wheel->_camera = camera;
    wheel->SetDashboardWheel(SteeringDirection::ZAxis, model);
    Vector3 screen = camera->WorldToScreenPoint(model->position());
    ASSERT_LT(screen.y, 480.0f); // below the centre, where a dashboard wheel shows
    EXPECT_NEAR(wheel->steeringWheelRect->position().x, screen.x, 1e-3f);
    EXPECT_NEAR(wheel->steeringWheelRect->position().y, screen.y, 1e-3f);
    EXPECT_NEAR(wheel->steeringWheelCenter.x, screen.x, 1e-3f);
    EXPECT_NEAR(wheel->steeringWheelCenter.y, screen.y, 1e-3f);
    // The finger now turns the wheel about the model's centre.
    Step();
    Vector2 c(screen.x, screen.y);
    Down(c + Vector2(0, 60));
    Move(c + Vector2(60, 0));
    EXPECT_NEAR(wheel->steeringWheelAngle, 90.0f, 1e-3f);
    Up(c + Vector2(60, 0));
}

TEST_F(SteeringWheelTest, PressAndReleaseRaiseTheSteerEventAndADragReleasesTwice) {
    Tirrel_UISteeringWheelController* wheel = MakeWheel();
    BoolRecorder rec;
    InGameEventsManager::SteerPressed += EventCallback<bool>(&rec, "rec", [&rec](bool v) { rec.On(v); });
    Step();
    Tap(centre + Vector2(0, 40));
    EXPECT_EQ(rec.values, (std::vector<bool>{true, false}));
    rec.values.clear();
    DragAround(0, 60);
    Up(AtBearing(60));
    EXPECT_EQ(rec.values, (std::vector<bool>{true, false, false})) << "pointer up and end of drag";
    // A touch outside the area does nothing.
    rec.values.clear();
    Tap({20, 20});
    EXPECT_TRUE(rec.values.empty());
    EXPECT_FALSE(wheel->steeringWheelPressed);
}

TEST_F(SteeringWheelTest, DisablingTheHeldWheelReleasesItAndZeroesTheInput) {
    Tirrel_UISteeringWheelController* wheel = MakeWheel();
    Step();
    DragAround(0, 90);
    ASSERT_TRUE(wheel->steeringWheelPressed);
    ASSERT_FLOAT_EQ(wheel->input, 0.33f);
    wheel->SetEnabled(false); // the level hides the steering controls
    EXPECT_FALSE(wheel->steeringWheelPressed);
    EXPECT_EQ(wheel->input, 0.0f);
    Step(5);
    EXPECT_FALSE(wheel->steeringWheelPressed) << "the finger still down does not press a disabled wheel";
    Up(AtBearing(90));
    // Touching the disabled wheel's area does not press it either.
    Down(centre + Vector2(0, 40));
    EXPECT_FALSE(wheel->steeringWheelPressed);
    Up(centre + Vector2(0, 40));
}

} // namespace

namespace {

TEST_F(SteeringWheelTest, AWheelDestroyedBeforeItsTriggerLeavesNoListenerBehind) {
    Tirrel_UISteeringWheelController* wheel = MakeWheel();
    auto* trigger = wheel->gameObject()->GetComponent<EventTrigger>();
    ASSERT_EQ(trigger->triggers.size(), 4u);
    Step();
    Object::Destroy(wheel);
    Step();
    for (const auto& entry : trigger->triggers)
        EXPECT_EQ(entry.callback.listenerCount(), 0);
    Tap(centre + Vector2(0, 40)); // the area still takes touches, and nothing runs
    DragAround(0, 90);
    Up(AtBearing(90));
}

} // namespace
