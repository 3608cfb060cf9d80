/*
 * Gives game code static access to the running engine's input. Key, pointer, touch and listener
 * calls pass straight to InputState, and axis names are first turned into an index. Vibration goes
 * to InputModule, which holds the counters and the device.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputState.h"

#include <set>
#include <string>

namespace engine {

namespace {

// Looked up on each call instead of cached, so a read follows the current engine.
InputState& S() {
    return InputState::Get();
}

/// The axis index, or -1 after logging the unknown name (once per name).
int ResolveAxis(std::string_view name) {
    int axis = InputState::AxisIndex(name);
    if (axis < 0) {
        // Once per name and engine.
        auto& reported = InputModule::Get().reportedAxes;
        // The set compares with std::less<>, so this search takes the string_view directly and a
        // string is built only for a name not yet reported.
        if (reported.find(name) == reported.end()) {
            reported.emplace(name);
            Debug::LogError("Input axis \"" + std::string(name) +
                            "\" is not set up (the axes are \"Horizontal\" and \"Vertical\")");
        }
    }
    return axis;
}

// Relies on the mouse key codes being consecutive. Callers check for 0 to 2 first, since another
// number would land on an unrelated key.
KeyCode MouseKey(int button) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

} // namespace

bool Input::GetKey(KeyCode key) {
    return S().Key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return S().KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return S().KeyUp(key);
}
bool Input::anyKey() {
    return S().AnyKey();
}
bool Input::anyKeyDown() {
    return S().AnyKeyDown();
}

float Input::GetAxis(std::string_view axisName) {
    int axis = ResolveAxis(axisName);
    // The index must be tested here because Axis uses it on its arrays unchecked. Axis may also
    // advance the smoothing, which AxisRaw does not.
    return axis < 0 ? 0.0f : S().Axis(axis);
}

float Input::GetAxisRaw(std::string_view axisName) {
    int axis = ResolveAxis(axisName);
    return axis < 0 ? 0.0f : S().AxisRaw(axis);
}

bool Input::GetMouseButton(int button) {
    // The range test comes first, so MouseKey is not evaluated for other numbers.
    return button >= 0 && button <= 2 && S().Key(MouseKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button <= 2 && S().KeyDown(MouseKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button <= 2 && S().KeyUp(MouseKey(button));
}
Vector3 Input::mousePosition() {
    return Vector3(S().mousePosition());
}

int Input::touchCount() {
    return S().touchCount();
}
Touch Input::GetTouch(int index) {
    return S().TouchAt(index);
}
void Input::SetMouseAsTouch(bool on) {
    S().SetMouseAsTouch(on);
}
bool Input::mouseAsTouch() {
    return S().mouseAsTouch();
}
void Input::ResetInputAxes() {
    S().ReleaseAll();
}

bool Input::Vibrate(int milliseconds) {
    InputModule& m = InputModule::Get();
    // Counted before the device is consulted, so a request still shows up when sdl is null and the
    // result is false.
    ++m.vibrations;
    m.lastVibrationMs = milliseconds;
    return m.sdl && m.sdl->Rumble(milliseconds);
}
int Input::vibrationCount() {
    return InputModule::Get().vibrations;
}
int Input::lastVibrationMs() {
    return InputModule::Get().lastVibrationMs;
}

int Input::AddSdlEventListener(std::function<void(const void*)> listener) {
    return S().AddListener(std::move(listener));
}
// An id that is not registered removes nothing.
void Input::RemoveSdlEventListener(int id) {
    S().RemoveListener(id);
}

} // namespace engine
