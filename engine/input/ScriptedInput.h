// ScriptedInput: input made by code instead of devices, for tests and the autoplay driver.
// Calls queue an action; the queue is applied at the start of the next frame (its
// PlatformEvents phase), after the device events, so a key pressed between two frames reads
// GetKeyDown in the next frame exactly as a real key would. Both back ends apply it (so a
// driver can also play in a window).
//
// A script is a list of steps, each an action with a trigger: a frame number or a time,
// counted from the moment the script starts. The steps run in list order; each waits for
// its own trigger, and every step whose trigger has come runs in the same frame. The same
// script at the same frame step gives the same run.
//
//   ScriptedInput::RunScript({
//       InputStep::AtFrame(0, InputAction::PressKey(KeyCode::RightArrow)),
//       InputStep::AtTime(0.5f, InputAction::ReleaseKey(KeyCode::RightArrow)),
//       InputStep::AtTime(1.0f, InputAction::PointerDown({270, 480})),
//       InputStep::AtTime(1.1f, InputAction::PointerUp({270, 480})),
//   });
#pragma once

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct InputAction {
    enum class Kind {
        PressKey,
        ReleaseKey,
        SetAxis,
        ClearAxis,
        PointerDown,
        PointerMove,
        PointerUp,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        Call,
    };
    Kind kind = Kind::Call;
    KeyCode key = KeyCode::None;
    std::string axis{};
    float value = 0.0f;
    /// Screen pixels, origin bottom left.
    Vector2 position{};
    int fingerId = 0;
    std::function<void()> call{};

    static InputAction PressKey(KeyCode key) { return {.kind = Kind::PressKey, .key = key}; }
    static InputAction ReleaseKey(KeyCode key) { return {.kind = Kind::ReleaseKey, .key = key}; }
    /// Sets an axis ("Horizontal", "Vertical") to value (-1..1) until cleared.
    static InputAction SetAxisRaw(std::string axis, float value) {
        return {.kind = Kind::SetAxis, .axis = std::move(axis), .value = value};
    }
    static InputAction ClearAxis(std::string axis) {
        return {.kind = Kind::ClearAxis, .axis = std::move(axis)};
    }
    /// The mouse moves to the point and its left button goes down (touch 0 too, while the
    /// mouse doubles as a touch).
    static InputAction PointerDown(Vector2 p) { return {.kind = Kind::PointerDown, .position = p}; }
    static InputAction PointerMove(Vector2 p) { return {.kind = Kind::PointerMove, .position = p}; }
    static InputAction PointerUp(Vector2 p) { return {.kind = Kind::PointerUp, .position = p}; }
    /// A finger with this fingerId (a second finger, multi-touch); ignored with a warning
    /// when the id is in use.
    static InputAction TouchDown(int fingerId, Vector2 p) {
        return {.kind = Kind::TouchDown, .position = p, .fingerId = fingerId};
    }
    static InputAction TouchMove(int fingerId, Vector2 p) {
        return {.kind = Kind::TouchMove, .position = p, .fingerId = fingerId};
    }
    static InputAction TouchUp(int fingerId, Vector2 p) {
        return {.kind = Kind::TouchUp, .position = p, .fingerId = fingerId};
    }
    static InputAction TouchCancel(int fingerId) { return {.kind = Kind::TouchCancel, .fingerId = fingerId}; }
    /// Runs code at that point of the script (a driver's check, a log line).
    static InputAction Call(std::function<void()> fn) { return {.kind = Kind::Call, .call = std::move(fn)}; }
};

struct InputStep {
    /// Frames after the script starts: 0 = the first frame it sees. -1 when time is used.
    int frame = -1;
    /// Seconds of unscaled time after the script starts, compared with the time at the start
    /// of a frame. Used when frame is -1.
    float time = 0.0f;
    InputAction action{};

    static InputStep AtFrame(int frame, InputAction a) { return {.frame = frame, .action = std::move(a)}; }
    static InputStep AtTime(float seconds, InputAction a) {
        return {.frame = -1, .time = seconds, .action = std::move(a)};
    }
};

class ScriptedInput {
public:
    static void PressKey(KeyCode key) { Queue(InputAction::PressKey(key)); }
    static void ReleaseKey(KeyCode key) { Queue(InputAction::ReleaseKey(key)); }
    /// Holds an axis at a value (-1..1) until ClearAxisRaw; read by GetAxis and GetAxisRaw
    /// unsmoothed. To see the key smoothing, press the arrow keys instead.
    static void SetAxisRaw(std::string axis, float value) {
        Queue(InputAction::SetAxisRaw(std::move(axis), value));
    }
    static void ClearAxisRaw(std::string axis) { Queue(InputAction::ClearAxis(std::move(axis))); }
    static void PointerDown(Vector2 p) { Queue(InputAction::PointerDown(p)); }
    static void PointerMove(Vector2 p) { Queue(InputAction::PointerMove(p)); }
    static void PointerUp(Vector2 p) { Queue(InputAction::PointerUp(p)); }
    static void TouchDown(int fingerId, Vector2 p) { Queue(InputAction::TouchDown(fingerId, p)); }
    static void TouchMove(int fingerId, Vector2 p) { Queue(InputAction::TouchMove(fingerId, p)); }
    static void TouchUp(int fingerId, Vector2 p) { Queue(InputAction::TouchUp(fingerId, p)); }

    /// Queues an action for the start of the next frame.
    static void Queue(InputAction action);

    /// Starts a script (replacing one that runs); its frame 0 is the next frame.
    static void RunScript(std::vector<InputStep> steps);
    static void StopScript();
    /// A script was started and every step of it has run.
    static bool scriptDone();
    /// Steps still to run.
    static int stepsLeft();

    /// Engine use: applies the queue and the script's due steps (PlatformEvents phase), and
    /// forgets everything (a new engine).
    static void RunFrame();
    static void Reset();

private:
    static void Apply(const InputAction& action);
};

} // namespace engine
