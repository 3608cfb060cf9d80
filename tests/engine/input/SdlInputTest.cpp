// The SDL back end: events pushed into SDL's own queue (no window needed) come out as keys,
// pointer, touches and controller axes, and reach the raw-event listeners.
#include "tests/support/EngineTest.h"

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

// The helpers fill in SDL events and push them into SDL's queue; the next Step takes them out, and
// the tests then read the outcome through Input. Events pushed before one Step all land in the
// same frame, in the order pushed. The controller tests attach a virtual joystick and set its axes
// instead. Expected positions depend on the screen size the fixture sets before installing the
// back end.
class SdlInputTest : public testsupport::EngineTest {
protected:
    void InstallSubsystems(Engine& e) override {
        // The positions in the tests follow from this size: pixel rows run from 0 to 959, so a
        // flipped y is 959 minus SDL's y.
        Screen::SetSize(540, 960);
        InstallInput(e, InputBackend::Sdl);
    }

    // The event starts zeroed so that unset fields hold no garbage. SDL_PushEvent copies it into
    // the queue, which is why a local is enough here and in the helpers below.
    static void Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&e);
    }
    // The last argument tells where the press comes from: 0 stands for an ordinary mouse here, and
    // SDL_TOUCH_MOUSEID marks one that SDL derived from a touch.
    static void Button(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        SDL_PushEvent(&e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y running down.
    static void Finger(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
};

TEST_F(SdlInputTest, KeysBecomeKeyCodesAndRepeatsAreNoEdges) {
    Key(SDL_KEYDOWN, SDLK_RIGHT);
    Key(SDL_KEYDOWN, SDLK_p);
    Key(SDL_KEYDOWN, SDLK_F11);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::RightArrow));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::P));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F11));
    // A repeat for a key that is already held. It must not count as a new press, even with the
    // release in the same frame.
    Key(SDL_KEYDOWN, SDLK_p, true);
    Key(SDL_KEYUP, SDLK_p);
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::P));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::P));
    // The right arrow has been held for two frames, at 0.05 each.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.10f, 1e-5f);
}

TEST_F(SdlInputTest, MouseYIsFlippedToBottomLeftOrigin) {
    Button(SDL_MOUSEBUTTONDOWN, 10, 0);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // SDL's top row 0 becomes 959 with the origin at the bottom. The move below to row 959 gives
    // 0.
    EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(10, 959));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 959));

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 20;
    move.motion.y = 959;
    SDL_PushEvent(&move);
    Step();
    EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(20, 0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    Button(SDL_MOUSEBUTTONUP, 20, 959);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, FingersAreTouchesWithoutDoublesFromTheMouse) {
    // A real finger, and the mouse press SDL makes from it: one touch.
    Finger(SDL_FINGERDOWN, 5, 9, 0.5f, 1.0f);
    Button(SDL_MOUSEBUTTONDOWN, 270, 959, SDL_TOUCH_MOUSEID);
    // A finger SDL makes up from the mouse: ignored.
    Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.1f, 0.1f);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // Input numbers fingers itself: SDL's finger 9 gets the lowest free id, 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // Half of the last column: 0.5 * 539 = 269.5. In y, 1.0 is the bottom edge and flips to 0.
    EXPECT_NEAR(Input::GetTouch(0).position.x, 269.5f, 1e-3f);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 0.0f, 1e-3f);
    // The finger still works as the left mouse button; only the second touch is left out.
    EXPECT_TRUE(Input::GetMouseButton(0));
    Finger(SDL_FINGERUP, 5, 9, 0.5f, 1.0f);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, ListenersGetEveryEventAndFocusLossReleasesKeys) {
    std::vector<Uint32> seen;
    // Known only after the second registration, yet the first listener needs it, so that one
    // captures the variable by reference. No event is delivered before the Step further down.
    int second = -1;
    int first = Input::AddSdlEventListener([&](const void* ev) {
        seen.push_back(static_cast<const SDL_Event*>(ev)->type);
        Input::RemoveSdlEventListener(second); // removed before its turn: not called
    });
    int secondCalls = 0;
    second = Input::AddSdlEventListener([&](const void*) { ++secondCalls; });

    Key(SDL_KEYDOWN, SDLK_SPACE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(secondCalls, 0);

    // No key-up event is pushed. Losing the focus must by itself release the held key and give it
    // an up edge.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    // The callback refers to locals of this test, so it has to be gone before they are.
    Input::RemoveSdlEventListener(first);

    // Counts by type and does not compare the whole list, so other events in SDL's queue do not
    // matter.
    auto count = [&](Uint32 type) { return std::count(seen.begin(), seen.end(), type); };
    EXPECT_EQ(count(SDL_KEYDOWN), 1);
    EXPECT_EQ(count(SDL_QUIT), 1);
    EXPECT_EQ(count(SDL_WINDOWEVENT), 1);
}

TEST_F(SdlInputTest, ControllerLeftStickDrivesTheAxes) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 2;
    // The mask says which controller axes the pad has, here the two of the left stick.
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_LEFTX) | (1u << SDL_CONTROLLER_AXIS_LEFTY);
    desc.name = "Test pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) GTEST_SKIP() << "no virtual joysticks here: " << SDL_GetError();
    Step(); // the controller is opened from its device-added event
    // SDL finds a joystick by instance id only once it has been opened, so a non-null result shows
    // that the back end did so.
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joy, nullptr) << "the back end did not open the controller";

    struct Row {
        Sint16 x, y;
        float horizontal, vertical;
    };
    // Outside the dead zone the rest is stretched to the full range: 19497 / 32767 is 0.595, and
    // (0.595 - 0.19) / (1 - 0.19) is 0.5. Without that the axis would jump at the edge of the
    // zone.
    const std::vector<Row> rows = {
        {32767, -32768, 1.0f, 1.0f}, // right and up (SDL's y is down)
        {3277, 0, 0.0f, 0.0f},       // 0.1: inside the 0.19 dead zone
        {19497, 19497, 0.5f, -0.5f}, // 0.595 rescales to 0.5
        {-32768, 0, -1.0f, 0.0f},
    };
    for (const auto& r : rows) {
        SDL_JoystickSetVirtualAxis(joy, 0, r.x);
        SDL_JoystickSetVirtualAxis(joy, 1, r.y);
        Step();
        // The full value is there after one frame, even from one side to the other, so the stick
        // is not smoothed as keys are.
        EXPECT_NEAR(Input::GetAxis("Horizontal"), r.horizontal, 2e-3f) << r.x;
        EXPECT_NEAR(Input::GetAxis("Vertical"), r.vertical, 2e-3f) << r.y;
        EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), r.horizontal, 2e-3f) << r.x;
    }
    SDL_JoystickDetachVirtual(index);
    // A pad pulled out while its stick is at full left must not leave the axis stuck at -1.
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(SdlInputTest, ControllerRightStickHasAxesOfItsOwn) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 4;
    // The virtual axes are numbered in the order of the bits set, so 0 and 1 are the left stick
    // and 2 and 3 the right.
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_LEFTX) | (1u << SDL_CONTROLLER_AXIS_LEFTY) |
                     (1u << SDL_CONTROLLER_AXIS_RIGHTX) | (1u << SDL_CONTROLLER_AXIS_RIGHTY);
    desc.name = "Test pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) GTEST_SKIP() << "no virtual joysticks here: " << SDL_GetError();
    Step();
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joy, nullptr) << "the back end did not open the controller";
    // Right and up on the right stick (SDL's y is down); the left stick stays centred.
    SDL_JoystickSetVirtualAxis(joy, 2, 32767);
    SDL_JoystickSetVirtualAxis(joy, 3, -32768);
    Step();
    EXPECT_NEAR(Input::GetAxis("RightStickHorizontal"), 1.0f, 2e-3f);
    EXPECT_NEAR(Input::GetAxis("RightStickVertical"), 1.0f, 2e-3f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    // The left stick does not reach the right stick's axes; the dead zone applies to both.
    SDL_JoystickSetVirtualAxis(joy, 0, -32768);
    // About 0.1 of the full range, inside the dead zone, so the axis must read exactly 0.
    SDL_JoystickSetVirtualAxis(joy, 2, 3277);
    SDL_JoystickSetVirtualAxis(joy, 3, 0);
    Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -1.0f, 2e-3f);
    EXPECT_EQ(Input::GetAxis("RightStickHorizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("RightStickVertical"), 0.0f);
    // Detached and stepped once more, so that the back end handles the removal within this test.
    SDL_JoystickDetachVirtual(index);
    Step();
}

} // namespace
