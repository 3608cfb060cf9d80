// Input: the keyboard, mouse, touches and game controller as the game reads them, once per
// frame. The state changes only in the PlatformEvents phase at the start of a frame (see
// InstallInput in InputSystem.h), so every read within a frame agrees: a key that went down
// reads down from GetKeyDown in that frame only, in Update, LateUpdate and coroutines alike.
//
// Screen positions are pixels with the origin at the bottom left, like the engine's screen
// space (Camera::WorldToScreenPoint, RectTransform screen positions).
//
// Axes: "Horizontal" (left/right arrows) and "Vertical" (down/up arrows) combine three
// sources and read the one with the largest magnitude:
//   - the arrow keys, smoothed per frame: the value moves towards the raw input (-1, 0 or +1)
//     by 3 units per second of unscaled time and back to 0 at the same rate, snaps to 0 when
//     the input reverses, and reads 0 below 0.001 in magnitude; full deflection takes 1/3 s.
//     W, A, S and D are not bound to the axes (the car reads those keys itself).
//   - a game controller's left stick (up is +1 on "Vertical"), unsmoothed, with a dead zone
//     of 0.19 rescaled so that the stick still reaches +-1.
//   - a value set through ScriptedInput::SetAxisRaw (tests, the autoplay driver), as is.
// "RightStickHorizontal" and "RightStickVertical" read a controller's right stick (same dead
// zone, up is +1) or a scripted value; no keys are bound to them.
#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <string_view>

namespace engine {

class Input {
public:
    /// True while the key (or mouse button, KeyCode::Mouse0..2) is held.
    static bool GetKey(KeyCode key);
    /// True only in the frame the key went down (also when it went up again in that frame).
    static bool GetKeyDown(KeyCode key);
    /// True only in the frame the key was released.
    static bool GetKeyUp(KeyCode key);
    /// Some key or mouse button is held.
    static bool anyKey();
    /// Some key or mouse button went down in this frame.
    static bool anyKeyDown();

    /// The smoothed value of a named axis, -1..1 (see the banner). An unknown name logs an
    /// error once and reads 0.
    static float GetAxis(std::string_view axisName);
    /// The unsmoothed value: -1, 0 or +1 from the keys; the stick or scripted value as is.
    static float GetAxisRaw(std::string_view axisName);

    /// Mouse buttons: 0 left, 1 right, 2 middle. Other numbers read false.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// The pointer's position in pixels, origin bottom left, z = 0.
    static Vector3 mousePosition();

    /// Touches down in this frame, including those that ended in it, in the order they began.
    static int touchCount();
    /// Touch index (0 .. touchCount() - 1). An index out of range logs an error and returns
    /// a canceled touch with fingerId -1.
    static Touch GetTouch(int index);
    /// When on (the default), the left mouse button is also a touch (fingerId 0 when free):
    /// Began on press, Moved while dragging, Ended on release. Switching it off while the
    /// button is held cancels that touch.
    static void SetMouseAsTouch(bool on);
    static bool mouseAsTouch();

    /// Releases everything: keys and buttons read up (GetKeyUp fires), touches are canceled,
    /// axes return to 0 at once. The SDL back end calls it when the window loses focus.
    static void ResetInputAxes();

    /// Rumbles every connected game controller for milliseconds (the desktop's stand-in for
    /// a phone's vibration motor). False when nothing rumbled: no controller, one without a
    /// motor, or the scripted back end. Every request is counted, device or not.
    static bool Vibrate(int milliseconds);
    /// Vibrate requests since the input was installed, and the length of the last (ms).
    static int vibrationCount();
    static int lastVibrationMs();

    /// Receives every raw SDL event the SDL back end polls (an `const SDL_Event*` passed as
    /// `const void*`, so that this header needs no SDL), after the input state has taken it
    /// in. The window uses it for quit, resize, focus and its own keys. Listeners may be added
    /// before InstallInput and stay (across engine restarts too) until removed. Returns an id.
    static int AddSdlEventListener(std::function<void(const void* sdlEvent)> listener);
    static void RemoveSdlEventListener(int id);
};

} // namespace engine
