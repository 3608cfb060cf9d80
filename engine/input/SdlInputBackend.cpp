/*
 * Turns SDL events into InputState calls. Open starts the SDL subsystems, Poll drains the event
 * queue once a frame, and Handle maps each event to a key, mouse, touch or stick change before the
 * raw event is forwarded to listeners. Window and finger coordinates are converted to the engine's
 * bottom-left pixel space on the way. Open controllers are kept in _pads with their latest stick
 * values, from which RefreshSticks works out one combined reading. Close undoes what Open managed
 * to start.
 */
#include "engine/input/SdlInputBackend.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputState.h"

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine {

namespace {

// Buttons without a KeyCode, such as the stick clicks, give None, which Handle drops. The triggers
// are axes in SDL and are handled with the axis events.
KeyCode ControllerButton(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return KeyCode::JoystickButton0;
    case SDL_CONTROLLER_BUTTON_B:
        return KeyCode::JoystickButton1;
    case SDL_CONTROLLER_BUTTON_X:
        return KeyCode::JoystickButton2;
    case SDL_CONTROLLER_BUTTON_Y:
        return KeyCode::JoystickButton3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return KeyCode::JoystickButton4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return KeyCode::JoystickButton5;
    case SDL_CONTROLLER_BUTTON_BACK:
        return KeyCode::JoystickButton6;
    case SDL_CONTROLLER_BUTTON_START:
        return KeyCode::JoystickButton7;
    default:
        return KeyCode::None;
    }
}

KeyCode Translate(SDL_Keycode sym) {
    // Letters, digits and the ASCII keys share their codes with KeyCode.
    if ((sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9))
        return static_cast<KeyCode>(sym);
    // Both ranges run without gaps, so the offset carries over: SDLK_F5 is 4 past SDLK_F1 and
    // becomes 282 + 4 = 286, KeyCode::F5.
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    switch (sym) {
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_BACKQUOTE:
        return KeyCode::BackQuote;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    default:
        return KeyCode::None;
    }
}

/// The window's size in SDL coordinates and the engine's screen size in pixels (they
/// differ on high-density displays); the screen size falls back to the window's.
struct Surface {
    int windowW = 0, windowH = 0;
    int w = 0, h = 0;
};

// For window id 0 or an id SDL no longer knows, the window size stays 0 and only the engine's
// screen size is filled in.
Surface SurfaceOf(Uint32 windowId) {
    Surface s;
    if (SDL_Window* win = windowId ? SDL_GetWindowFromID(windowId) : nullptr)
        SDL_GetWindowSize(win, &s.windowW, &s.windowH);
    s.w = Screen::width() > 0 ? Screen::width() : s.windowW;
    s.h = Screen::height() > 0 ? Screen::height() : s.windowH;
    return s;
}

/// SDL's y runs down from the top; the engine's screen space runs up from the bottom, so the
/// top row of pixels is height - 1.
Vector2 MouseToScreen(int x, int y, Uint32 windowId) {
    Surface s = SurfaceOf(windowId);
    // An unknown window size gives a scale of 1, which avoids a division by zero. With a 400x300
    // window and an 800x600 screen both scales are 2, so the point (100, 50) becomes (200, 599 -
    // 100) = (200, 499).
    float sx = s.windowW > 0 ? float(s.w) / float(s.windowW) : 1.0f;
    float sy = s.windowH > 0 ? float(s.h) / float(s.windowH) : 1.0f;
    return {float(x) * sx, float(s.h - 1) - float(y) * sy};
}

/// Finger coordinates run 0..1 across the window, y downwards.
Vector2 FingerToScreen(float x, float y, Uint32 windowId) {
    Surface s = SurfaceOf(windowId);
    // Scaling by size - 1 keeps both ends on real pixels: on an 800x600 screen x = 1 gives 799,
    // and y = 0, the top, gives 599.
    return {x * float(s.w - 1), (1.0f - y) * float(s.h - 1)};
}

float AxisValue(Sint16 v) {
    // The signed 16-bit range is lopsided, so each side has its own divisor: 32767 gives exactly 1
    // and -32768 exactly -1.
    return v >= 0 ? float(v) / 32767.0f : float(v) / 32768.0f;
}

int MouseButtonIndex(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

// A device index can shift as controllers come and go, while the instance id stays with the
// connection. Pads are therefore stored and matched by id, and a controller announced twice is
// opened once.
void SdlInputBackend::OpenController(int deviceIndex) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (auto& c : _pads)
        if (c.id == id) return;
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        Debug::LogWarning(std::string("Input: cannot open game controller: ") + SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(gc);
    Debug::Log(std::string("Input: game controller connected: ") + (name ? name : "unnamed"));
    _pads.push_back({int(id), gc});
}

// Only a failure of the event subsystem makes this false; without controller support, keyboard,
// mouse and touch still work. The two flags record what was started so that Close quits just that.
bool SdlInputBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        Debug::LogError(std::string("Input: SDL events cannot start: ") + SDL_GetError());
        return false;
    }
    _events = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Debug::LogWarning(std::string("Input: game controllers are not available: ") + SDL_GetError());
    } else {
        _controllers = true;
        // Controllers present at start also arrive as SDL_CONTROLLERDEVICEADDED events.
        SDL_GameControllerEventState(SDL_ENABLE);
    }
    return true;
}

void SdlInputBackend::Close() {
    // Controllers are closed while their subsystem is still running. Clearing the list and flags
    // afterwards makes a repeated Close harmless, as happens when a shutdown is followed by
    // another install.
    for (auto& c : _pads)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(c.handle));
    _pads.clear();
    if (_controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (_events) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    _controllers = _events = false;
}

void SdlInputBackend::Poll() {
    if (!_events) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The state is updated first, so a listener that reads input sees this event's effect. The
        // loop empties SDL's queue, which is why other code gets its events through Forward.
        Handle(&e);
        InputState::Get().Forward(&e);
    }
}

// Runs both motors of each open pad at full strength; true when at least one pad accepted the
// request.
bool SdlInputBackend::Rumble(int milliseconds) {
    if (milliseconds <= 0) return false;
    bool any = false;
    for (auto& c : _pads)
        if (SDL_GameControllerRumble(static_cast<SDL_GameController*>(c.handle), 0xFFFF, 0xFFFF,
                                     Uint32(milliseconds)) == 0)
            any = true;
    return any;
}

void SdlInputBackend::RefreshSticks() {
    // Several controllers: each axis reads the one pushed furthest.
    float x = 0.0f, y = 0.0f, rx = 0.0f, ry = 0.0f;
    for (auto& c : _pads) {
        // Magnitudes are compared but the signed value is kept: pads at 0.5 and -0.8 give -0.8. On
        // a tie the earlier pad wins.
        if (std::abs(c.leftX) > std::abs(x)) x = c.leftX;
        if (std::abs(c.leftY) > std::abs(y)) y = c.leftY;
        if (std::abs(c.rightX) > std::abs(rx)) rx = c.rightX;
        if (std::abs(c.rightY) > std::abs(ry)) ry = c.rightY;
    }
    InputState& in = InputState::Get();
    // SDL's stick y is positive downwards; the vertical axes are positive up.
    in.SetStick(InputState::AxisIndex("Horizontal"), x);
    in.SetStick(InputState::AxisIndex("Vertical"), -y);
    in.SetStick(InputState::AxisIndex("RightStickHorizontal"), rx);
    in.SetStick(InputState::AxisIndex("RightStickVertical"), -ry);
}

void SdlInputBackend::Handle(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    InputState& in = InputState::Get();
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is not a new press, so only the first down and the release go through.
        if (e.key.repeat) break;
        in.SetKey(Translate(e.key.keysym.sym), e.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEMOTION:
        in.SetMousePosition(MouseToScreen(e.motion.x, e.motion.y, e.motion.windowID));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int b = MouseButtonIndex(e.button.button);
        // Other mouse buttons are dropped whole, including the position they carry.
        if (b < 0) break;
        // The mouse is moved first so that the press or release takes place where the event
        // happened.
        in.SetMousePosition(MouseToScreen(e.button.x, e.button.y, e.button.windowID));
        // SDL also reports a finger as a mouse; that finger is already a touch of its own.
        in.SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, e.button.which == SDL_TOUCH_MOUSEID);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Fingers SDL makes up from the mouse would double the mouse's own touch.
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        // Finger ids are only meaningful within a touch device, so the pair of both identifies a
        // touch from down to up.
        TouchSource src{static_cast<int64_t>(e.tfinger.touchId), static_cast<int64_t>(e.tfinger.fingerId)};
        Vector2 p = FingerToScreen(e.tfinger.x, e.tfinger.y, e.tfinger.windowID);
        if (e.type == SDL_FINGERDOWN)
            in.BeginTouch(src, p);
        else if (e.type == SDL_FINGERMOTION)
            in.MoveTouch(src, p);
        else
            in.EndTouch(src, p);
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // In the added event, which is a device index; in the removed event below it is an
        // instance id.
        OpenController(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        for (size_t i = 0; i < _pads.size(); ++i) {
            if (_pads[i].id != e.cdevice.which) continue;
            SDL_GameControllerClose(static_cast<SDL_GameController*>(_pads[i].handle));
            _pads.erase(_pads.begin() + long(i));
            Debug::Log("Input: game controller disconnected");
            // Leaves only the loop, which must not go on with an index into the shortened list;
            // the stick refresh below still runs.
            break;
        }
        // A pad unplugged with its stick pushed sends no further motion, so the axes are worked
        // out again from the pads that remain.
        RefreshSticks();
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        KeyCode key = ControllerButton(e.cbutton.button);
        if (key != KeyCode::None) in.SetKey(key, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
        // The triggers read as buttons, held while pulled past half way.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
            e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
            bool left = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
            // The comparison is strict: a value of 16384 reads as released and 16385 as held.
            in.SetKey(left ? KeyCode::JoystickButton8 : KeyCode::JoystickButton9, e.caxis.value > 16384);
            break;
        }
        for (auto& c : _pads) {
            if (c.id != e.caxis.which) continue;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                c.leftX = AxisValue(e.caxis.value);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                c.leftY = AxisValue(e.caxis.value);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX)
                c.rightX = AxisValue(e.caxis.value);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY)
                c.rightY = AxisValue(e.caxis.value);
        }
        // The event changes one pad, but the result depends on all of them: when this stick
        // returns to centre, another pad's push may take over.
        RefreshSticks();
        break;
    case SDL_WINDOWEVENT:
        // Keys released while another window has the focus never arrive: let go of all.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) in.ReleaseAll();
        break;
    default:
        break;
    }
}

} // namespace engine

// The input platform module's entry point.
extern "C" engine::InputDevice* cc_sdl_input_create() {
    // Ownership passes to the caller; CreateSdlInputDevice wraps the pointer in a unique_ptr. C
    // linkage keeps the symbol name plain, so it can be looked up as a string.
    return new engine::SdlInputBackend();
}
