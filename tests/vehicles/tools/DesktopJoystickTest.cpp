// The keyboard and a controller on the trucks' joystick and hook button.
#include "tests/vehicles/tools/ToolsTest.h"

#include "vehicles/dashboard/DesktopJoystick.h"
#include "vehicles/dashboard/Tirrel_UIJoystick.h"

#include "engine/ui/Button.h"

using namespace engine;

namespace {

// Feeds scripted key presses to a DesktopJoystick and reads what it does to an on-screen joystick
// and a button. SetUp hands both to that component and counts clicks through a listener on the
// button. Each test then holds or releases keys, runs frames and checks the joystick's state or
// the click count.
class DesktopJoystickTest : public toolstest::ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        stick = Make("Joystick")->AddComponent<Tirrel_UIJoystick>();
        button = Make("HookButton")->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        auto* keys = Make("DesktopControls")->AddComponent<DesktopJoystick>();
        keys->joysticks.emplace_back(stick);
        keys->hookButton = button;
        Step(1);
    }
    Tirrel_UIJoystick* stick = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(DesktopJoystickTest, TheArrowsDragTheShownJoystickAndLettingGoReleasesIt) {
    ScriptedInput::PressKey(KeyCode::RightArrow);
    Simulate(0.5f);
    EXPECT_TRUE(stick->isPressed());
    EXPECT_NEAR(stick->inputVector.x, 1.0f, 0.01f);
    EXPECT_NEAR(stick->inputVector.y, 0.0f, 1e-4f);
    ScriptedInput::ReleaseKey(KeyCode::RightArrow);
    Step(1);
    EXPECT_FALSE(stick->isPressed());

    stick->gameObject()->SetActive(false);
    ScriptedInput::PressKey(KeyCode::UpArrow);
    Simulate(0.3f);
    EXPECT_FALSE(stick->isPressed()) << "a hidden joystick is left alone";
}

TEST_F(DesktopJoystickTest, AFingerOnTheJoystickKeepsIt) {
    // Sets the state of a drag in progress directly, without pointer events. The downward
    // direction differs from what RightArrow would give, so an overwrite would show.
    stick->_dragging = true;
    stick->direction = {0, -50};
    ScriptedInput::PressKey(KeyCode::RightArrow);
    Step(2);
    EXPECT_EQ(stick->direction, Vector2(0, -50));
}

TEST_F(DesktopJoystickTest, SpaceOrTheBButtonPressesTheHookButtonWhileItShows) {
    // Each key is released and given a frame before the next goes down, so the two presses count
    // as two clicks.
    for (KeyCode key : {KeyCode::Space, KeyCode::JoystickButton1}) {
        ScriptedInput::PressKey(key);
        Step(1);
        ScriptedInput::ReleaseKey(key);
        Step(1);
    }
    EXPECT_EQ(clicks, 2);
    button->gameObject()->SetActive(false);
    ScriptedInput::PressKey(KeyCode::Space);
    Step(1);
    EXPECT_EQ(clicks, 2);
}

} // namespace
