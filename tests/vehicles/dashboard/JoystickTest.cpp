// The joystick as a finger drives it: the input eases towards the finger's offset (as a
// fraction of the radius, at most 1) at 15 per second, eases back on release unless the
// vertical input is already 0, and the lever model tilts with it.
#include "tests/vehicles/dashboard/DashboardTest.h"

#include "vehicles/dashboard/Tirrel_UIJoystick.h"

#include "engine/ui/Image.h"

using namespace engine;

namespace {

class JoystickTest : public dashtest::DashboardTest {
protected:
    /// The touch area (its own background, 200 units wide: radius 100) with a knob and the
    /// lever model; started.
    Tirrel_UIJoystick* MakeJoystick() {
        Image* area = MakeImage("Joystick", canvas->transform(), {0, 0}, {200, 200});
        knob = MakeImage("Knob", area->transform(), {0, 0}, {80, 80});
        lever = GameObject::Create("Lever")->transform();
        auto* j = area->gameObject()->AddComponent<Tirrel_UIJoystick>();
        j->backgroundSprite = area->rectTransform();
        j->handleSprite = knob->rectTransform();
        j->_joystick = lever;
        Step();
        return j;
    }
    /// Presses at the centre and moves the finger to the offset; the finger stays down.
    void DragTo(Vector2 offset) {
        Down(centre);
        Move(centre + offset);
    }
    Image* knob = nullptr;
    Transform* lever = nullptr;
};

TEST_F(JoystickTest, TheInputSettlesAtTheOffsetOverTheRadiusAtMostOne) {
    Tirrel_UIJoystick* j = MakeJoystick();
    EXPECT_EQ(j->joystickPosition, centre);
    EXPECT_EQ(j->backgroundSprite->gameObject()->GetComponent<Image>()->color.a, 0.0f) << "an invisible area";
    EXPECT_EQ(knob->color.a, 0.0f);
    struct Case {
        const char* what;
        Vector2 offset, settled;
    } cases[] = {
        {"twice the radius to the right: length 1", {200, 0}, {1, 0}},
        {"half the radius", {50, 0}, {0.5f, 0}},
        {"the radius, down", {0, -100}, {0, -1}},
        {"inside, diagonal", {60, 80}, {0.6f, 0.8f}},
        {"far outside, diagonal: the direction only", {300, 400}, {0.6f, 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        j->inputVector = Vector2::zero();
        DragTo(c.offset);
        EXPECT_TRUE(j->isPressed());
        Step(60);
        EXPECT_NEAR(j->inputHorizontal(), c.settled.x, 1e-4f);
        EXPECT_NEAR(j->inputVertical(), c.settled.y, 1e-4f);
        EXPECT_NEAR(knob->rectTransform()->anchoredPosition().x, c.settled.x * 100, 1e-2f);
        EXPECT_NEAR(knob->rectTransform()->anchoredPosition().y, c.settled.y * 100, 1e-2f);
        Up(centre + c.offset);
        EXPECT_FALSE(j->isPressed());
        Step(120);
    }
}

TEST_F(JoystickTest, TheInputEasesAtFifteenPerSecond) {
    Tirrel_UIJoystick* j = MakeJoystick();
    Down(centre);
    EXPECT_EQ(j->inputVector, Vector2::zero());
    Move(centre + Vector2(200, 0)); // twice the radius: target (1, 0)
    // t = 15 × 1/60 = 0.25 of the remaining way per frame.
    EXPECT_NEAR(j->inputHorizontal(), 0.25f, 1e-5f);
    Step();
    EXPECT_NEAR(j->inputHorizontal(), 0.4375f, 1e-5f);
    Step();
    EXPECT_NEAR(j->inputHorizontal(), 0.578125f, 1e-5f);
    EXPECT_NEAR(j->Magnitude(), 0.578125f, 1e-5f);
    Up(centre + Vector2(200, 0));
}

TEST_F(JoystickTest, ReleasedItSnapsBackWithoutVerticalInputAndEasesBackWithIt) {
    Tirrel_UIJoystick* j = MakeJoystick();
    DragTo({200, 0});
    Step(60);
    ASSERT_EQ(j->inputVertical(), 0.0f);
    Up(centre + Vector2(200, 0));
    EXPECT_EQ(j->inputVector, Vector2::zero()) << "vertical input exactly 0: snapped";
    EXPECT_EQ(knob->rectTransform()->anchoredPosition(), Vector2::zero());

    DragTo({60, 80});
    Step(60);
    Vector2 held = j->inputVector;
    Vector2 knobHeld = knob->rectTransform()->anchoredPosition();
    Up(centre + Vector2(60, 80));
    EXPECT_NEAR(j->inputHorizontal(), held.x * 0.75f, 1e-5f) << "eased back by a quarter";
    EXPECT_NEAR(j->inputVertical(), held.y * 0.75f, 1e-5f);
    EXPECT_NEAR(knob->rectTransform()->anchoredPosition().y, knobHeld.y * 0.75f, 1e-3f);
    Step(120);
    EXPECT_LT(j->Magnitude(), 1e-5f);
}

TEST_F(JoystickTest, TheLeverTiltsWithTheInputAndKeepsItsQuaternionYAsDegrees) {
    Tirrel_UIJoystick* j = MakeJoystick();
    DragTo({0, 200}); // full forward
    Step(60);
    // Pitch = input y × 45; the yaw fed back is the quaternion's y read as degrees, 0 here.
    Vector3 e = lever->localEulerAngles();
    EXPECT_NEAR(e.x, 45.0f, 1e-2f);
    EXPECT_NEAR(Mathf::DeltaAngle(0, e.y), 0.0f, 1e-2f);
    EXPECT_NEAR(e.z, 0.0f, 1e-2f);
    Up(centre + Vector2(0, 200));
    Step(120);

    DragTo({-200, 0}); // full left: roll = −(−1) × 45
    Step(60);
    EXPECT_NEAR(lever->localEulerAngles().z, 45.0f, 1e-2f);
    Up(centre + Vector2(-200, 0));
    Step();

    // A lever yawed by 90 degrees has quaternion y = 0.7071: the next frame turns it to a yaw
    // of 0.7071 degrees: the component is read as degrees, not converted.
    lever->SetLocalEulerAngles({0, 90, 0});
    Step();
    EXPECT_NEAR(lever->localEulerAngles().y, std::sqrt(0.5f), 1e-3f);
    (void)j;
}

TEST_F(JoystickTest, TheAreaMovesOverTheLeverModelAtStart) {
    Image* area = MakeImage("Joystick", canvas->transform(), {0, 0}, {200, 200});
    Transform* model = GameObject::Create("Lever")->transform();
    model->SetPosition({-1, -1.5f, 4});
    auto* j = area->gameObject()->AddComponent<Tirrel_UIJoystick>();
    j->backgroundSprite = area->rectTransform();
    j->_joystick = model;
    j->_camera = camera;
    Step();
    Vector3 screen = camera->WorldToScreenPoint(model->position());
    EXPECT_NEAR(area->rectTransform()->position().x, screen.x, 1e-3f);
    EXPECT_NEAR(area->rectTransform()->position().y, screen.y, 1e-3f);
    EXPECT_EQ(j->joystickPosition, Vector2(screen.x, screen.y));
    // The finger's offset is measured from the model's place.
    Down({screen.x, screen.y});
    Move({screen.x + 100, screen.y});
    Step(60);
    EXPECT_NEAR(j->inputHorizontal(), 1.0f, 1e-4f);
    Up({screen.x + 100, screen.y});
}

} // namespace
