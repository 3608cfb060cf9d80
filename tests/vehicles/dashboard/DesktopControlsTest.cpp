// The keyboard (and a controller) drive the same wheel and gear the touch areas drive: up
// holds the wheel forward, down holds it in reverse (changing the gear first), the side keys
// turn it, a gear key flips the gear. The keys never let go of a wheel the mouse holds.
#include "tests/vehicles/dashboard/DashboardTest.h"

#include "vehicles/dashboard/DesktopControls.h"
#include "vehicles/dashboard/GearController.h"

#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using namespace engine;
using dashtest::BoolRecorder;

namespace {

// Presses scripted keys and reads the outcome from the wheel, the gear and the press event, with
// DesktopControls between them. SetUp builds the touch controls, hands them to DesktopControls and
// runs one frame, so each test begins with the references in place. A key press or release is
// followed by simulated frames before its effect is checked.
class DesktopControlsTest : public dashtest::DashboardTest {
protected:
    void SetUp() override {
        DashboardTest::SetUp();
        wheel = MakeWheel();
        // At canvas scale 0.5 the button's centre is 150 pixels right of and 300 below the screen
        // centre, clear of the wheel's 150 pixel area, so a press on the wheel cannot land on it.
        Image* image = MakeImage("GearButton", canvas->transform(), {300, -600}, {160, 160});
        image->gameObject()->AddComponent<Button>();
        gear = image->gameObject()->AddComponent<GearController>();
        keys = GameObject::Create("DesktopControls")->AddComponent<DesktopControls>();
        keys->wheel = wheel;
        keys->gear = gear;
        Step();
    }
    Tirrel_UISteeringWheelController* wheel = nullptr;
    GearController* gear = nullptr;
    DesktopControls* keys = nullptr;
};

// The rows share one gear, which carries over: the first S row has to shift out of forward, the
// DownArrow row starts in reverse already, and JoystickButton9 has to shift back.
TEST_F(DesktopControlsTest, KeysHoldTurnAndShiftLikeTheTouchAreas) {
    struct Row {
        KeyCode drive, side;
        bool forward;
        float angleSign;
    } rows[] = {
        {KeyCode::W, KeyCode::None, true, 0.0f},
        {KeyCode::W, KeyCode::D, true, 1.0f},
        {KeyCode::UpArrow, KeyCode::LeftArrow, true, -1.0f},
        {KeyCode::S, KeyCode::None, false, 0.0f},
        {KeyCode::DownArrow, KeyCode::A, false, -1.0f},
        {KeyCode::JoystickButton9, KeyCode::RightArrow, true, 1.0f},
        {KeyCode::JoystickButton8, KeyCode::None, false, 0.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(KeyCodeName(r.drive)) + " + " + std::string(KeyCodeName(r.side)));
        BoolRecorder pressed;
        InGameEventsManager::SteerPressed += {&pressed, &BoolRecorder::On};
        ScriptedInput::PressKey(r.drive);
        if (r.side != KeyCode::None) ScriptedInput::PressKey(r.side);
        // From 0 to the 270 degree lock takes 270 / 540 = 0.5 seconds, so a second leaves time to
        // spare and the input is exactly 1 or -1.
        Simulate(1.0f);
        EXPECT_TRUE(wheel->isSteeringWheelPressed());
        EXPECT_EQ(gear->Forward(), r.forward);
        EXPECT_FLOAT_EQ(wheel->input, r.angleSign) << "a second at 540 degrees/s reaches the full lock";
        // Compared before the key is released, so the list shows that holding the key for many
        // frames raises the event once.
        EXPECT_EQ(pressed.values, std::vector<bool>{true}) << "the same press event a finger gives";
        ScriptedInput::ReleaseKey(r.drive);
        if (r.side != KeyCode::None) ScriptedInput::ReleaseKey(r.side);
        // The wheel returns by 20 degrees a frame: from 270 it is at 10 after 13 frames and at 0
        // on the next.
        Simulate(1.0f);
        EXPECT_FALSE(wheel->isSteeringWheelPressed());
        EXPECT_EQ(wheel->input, 0.0f) << "the released wheel returns to the centre";
        // The recorder lives for one row only, so it must leave the event before it goes out of
        // scope.
        InGameEventsManager::SteerPressed -= {&pressed, &BoolRecorder::On};
    }
}

TEST_F(DesktopControlsTest, GearKeysFlipTheGearOncePerPress) {
    for (KeyCode k : {KeyCode::E, KeyCode::Tab, KeyCode::JoystickButton0}) {
        // Each key starts from the gear the key before it left, so the check is against this
        // value, not a fixed gear.
        bool before = gear->Forward();
        ScriptedInput::PressKey(k);
        Step(5);
        EXPECT_NE(gear->Forward(), before) << KeyCodeName(k);
        ScriptedInput::ReleaseKey(k);
        Step();
        EXPECT_NE(gear->Forward(), before) << "held keys do not repeat";
    }
}

TEST_F(DesktopControlsTest, TheKeysLeaveAWheelTheMouseHoldsAlone) {
    // Bearing 90 is 60 pixels right of the centre, inside the area's half width of 75.
    Down(AtBearing(90));
    Step();
    ASSERT_TRUE(wheel->isSteeringWheelPressed());
    ScriptedInput::PressKey(KeyCode::W);
    Step(3);
    ScriptedInput::ReleaseKey(KeyCode::W);
    Step(3);
    EXPECT_TRUE(wheel->isSteeringWheelPressed()) << "the finger still holds it";
    Up(AtBearing(90));
    Step();
    EXPECT_FALSE(wheel->isSteeringWheelPressed());
}

TEST_F(DesktopControlsTest, ADisabledWheelCannotBeHeldByTheKeys) {
    wheel->SetEnabled(false);
    ScriptedInput::PressKey(KeyCode::W);
    Step(3);
    EXPECT_FALSE(wheel->isSteeringWheelPressed());
    // The controls must not count a hold that the wheel refused.
    EXPECT_FALSE(keys->holding());
}

} // namespace
