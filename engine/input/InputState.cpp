/*
 * Keeps the state of keys, mouse, touches and axes that game code reads during a frame. BeginFrame
 * clears the previous frame's edges and moves touches to their next phase; the setters then apply
 * new events on top, so it has to run before them. A key is one byte of flags: held, went down,
 * went up. An axis is computed on reading from smoothed keys, stick and scripted value, and its
 * smoothing takes at most one step per frame number.
 */
#include "engine/input/InputState.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputModule.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <string>

namespace engine {

namespace {

struct AxisKeys {
    const char* name;
    KeyCode negative, positive;
};

// The position in this table is the axis index, shared by _keyValue, _stick and _scripted, so
// reordering rows renumbers the axes.
constexpr std::array<AxisKeys, InputState::kAxisCount> kAxes{{
    {"Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow},
    {"Vertical", KeyCode::DownArrow, KeyCode::UpArrow},
    // A controller's right stick alone (no keys), for controls that work beside the driving.
    {"RightStickHorizontal", KeyCode::None, KeyCode::None},
    {"RightStickVertical", KeyCode::None, KeyCode::None},
}};

// Both phases are final: BeginFrame drops such a record at the start of the next frame.
bool IsEnded(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

} // namespace

InputModule& InputModule::Get() {
    return Engine::Get().Module<InputModule>();
}

InputState& InputState::Get() {
    return InputModule::Get().state;
}

int InputState::AxisIndex(std::string_view name) {
    for (int i = 0; i < kAxisCount; ++i)
        if (name == kAxes[i].name) return i;
    return -1;
}

// Does no range check; axis must be a valid index, such as a non-negative result of AxisIndex.
const char* InputState::AxisName(int axis) {
    return kAxes[axis].name;
}

// Listeners and their id counter are left alone, so subscriptions outlast a reset.
void InputState::Reset() {
    _keys.fill(0);
    _mouse = {};
    _mouseAsTouch = true;
    _touches.clear();
    _keyValue.fill(0.0f);
    _stick.fill(0.0f);
    _scripted.fill(std::nullopt);
    // Marks the current frame as already smoothed, so the first step is taken in a later one.
    _axisFrame = Time::frameCount();
}

void InputState::BeginFrame() {
    // The frame that just ended has its smoothing step even if nobody read the axes in it;
    // the raw keys are still those it saw.
    AdvanceAxes();

    // Drops the down and up edges, which last one frame, and keeps the held bit.
    for (auto& k : _keys)
        k &= kHeld;

    // Must come before the loop, which would otherwise turn finished touches back to Stationary,
    // while a pending end would be erased before anyone read it.
    std::erase_if(_touches, [](const TouchRecord& r) { return IsEnded(r.touch.phase); });
    for (auto& r : _touches) {
        // The base from which TouchAt measures this frame's movement.
        r.frameStart = r.touch.position;
        // A tap pressed and released within frame 10 reads Began in 10, Ended in 11 and is gone in
        // 12.
        if (r.endPending) {
            r.touch.phase = r.pendingPhase;
            r.endPending = false;
        } else {
            r.touch.phase = TouchPhase::Stationary;
        }
    }
}

// ---- keys and mouse ----

uint8_t InputState::Flags(KeyCode key) const {
    int i = static_cast<int>(key);
    // Index 0 and codes outside the table read as no flags.
    return (i > 0 && i < kKeyCodeCount) ? _keys[i] : 0;
}

// Acts on changes only, so a repeated down event for a held key sets no new edge. A press and
// release within one frame leave both edge flags set and the held bit clear.
void InputState::SetKey(KeyCode key, bool down) {
    int i = static_cast<int>(key);
    if (i <= 0 || i >= kKeyCodeCount) return;
    uint8_t& k = _keys[i];
    bool held = k & kHeld;
    if (down && !held)
        k = static_cast<uint8_t>((k | kHeld | kDown));
    else if (!down && held)
        k = static_cast<uint8_t>((k & ~kHeld) | kUp);
}

bool InputState::AnyKey() const {
    return std::any_of(_keys.begin(), _keys.end(), [](uint8_t k) { return k & kHeld; });
}

bool InputState::AnyKeyDown() const {
    return std::any_of(_keys.begin(), _keys.end(), [](uint8_t k) { return k & kDown; });
}

void InputState::SetMousePosition(Vector2 position) {
    _mouse = position;
    // Does nothing while no mouse touch is active, so hovering creates no touch.
    if (_mouseAsTouch) MoveTouch(kMouseTouch, position);
}

void InputState::SetMouseButton(int button, bool down, bool fromTouchDevice) {
    if (button < 0 || button > 2) return;
    SetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button), down);
    // The button's key state has already changed by now. Only the left button goes on to drive a
    // touch, and not when the event came from a touch device, which would otherwise count one
    // finger twice.
    if (button != 0 || fromTouchDevice || !_mouseAsTouch) return;
    if (down)
        BeginTouch(kMouseTouch, _mouse, -1);
    else
        EndTouch(kMouseTouch, _mouse);
}

void InputState::SetMouseAsTouch(bool on) {
    if (on == _mouseAsTouch) return;
    // Switching on while the button is held starts no touch; that waits for the next press.
    if (!on) CancelTouch(kMouseTouch);
    _mouseAsTouch = on;
}

// ---- touches ----

InputState::TouchRecord* InputState::FindActive(TouchSource source) {
    // A touch with a pending end counts as over although its phase still reads Began. The same
    // source can therefore begin a second touch in that frame.
    for (auto& r : _touches)
        if (r.source == source && !r.endPending && !IsEnded(r.touch.phase)) return &r;
    return nullptr;
}

// Ended touches still in the list keep their ids reserved, so two records in one frame do not
// share an id. With 0 and 2 taken, the result is 1.
int InputState::LowestFreeFinger() const {
    for (int id = 0;; ++id) {
        bool used = std::any_of(_touches.begin(), _touches.end(),
                                [id](const TouchRecord& r) { return r.touch.fingerId == id; });
        if (!used) return id;
    }
}

// A negative fingerId asks for the lowest free one. An explicit id is refused while any listed
// touch has it, and a source that is already down is refused too.
bool InputState::BeginTouch(TouchSource source, Vector2 position, int fingerId) {
    if (FindActive(source)) return false;
    if (fingerId < 0) {
        fingerId = LowestFreeFinger();
    } else if (std::any_of(_touches.begin(), _touches.end(),
                           [fingerId](const TouchRecord& r) { return r.touch.fingerId == fingerId; })) {
        return false;
    }
    TouchRecord r;
    r.source = source;
    r.touch.fingerId = fingerId;
    r.touch.position = position;
    r.touch.phase = TouchPhase::Began;
    r.frameStart = position;
    _touches.push_back(r);
    return true;
}

void InputState::MoveTouch(TouchSource source, Vector2 position) {
    TouchRecord* r = FindActive(source);
    if (!r) return;
    if (r->touch.position.x == position.x && r->touch.position.y == position.y) return;
    r->touch.position = position;
    // Began is left as it is, so a press that also moves in its first frame is still seen as a
    // press.
    if (r->touch.phase == TouchPhase::Stationary) r->touch.phase = TouchPhase::Moved;
}

void InputState::EndTouch(TouchSource source, Vector2 position, bool canceled) {
    TouchRecord* r = FindActive(source);
    if (!r) return;
    // Stored before the phase changes, so the last stretch of movement counts in the final delta.
    r->touch.position = position;
    TouchPhase end = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    // A touch that began in this frame keeps its Began phase so that the press is seen, and
    // ends in the next frame.
    if (r->touch.phase == TouchPhase::Began) {
        r->endPending = true;
        r->pendingPhase = end;
    } else {
        r->touch.phase = end;
    }
}

void InputState::CancelTouch(TouchSource source) {
    if (TouchRecord* r = FindActive(source)) EndTouch(source, r->touch.position, true);
}

Touch InputState::TouchAt(int index) const {
    if (index < 0 || index >= touchCount()) {
        Debug::LogError("Input.GetTouch: index " + std::to_string(index) +
                        " is out of range (touchCount is " + std::to_string(touchCount()) + ")");
        Touch none;
        none.fingerId = -1;
        none.phase = TouchPhase::Canceled;
        return none;
    }
    const TouchRecord& r = _touches[index];
    Touch t = r.touch;
    // A touch at (10, 10) when the frame began and now at (14, 10) reports (4, 0). In its Began
    // frame it reports zero even if it has moved.
    t.deltaPosition = t.phase == TouchPhase::Began ? Vector2{} : t.position - r.frameStart;
    return t;
}

void InputState::ReleaseAll() {
    // Goes through SetKey so that each released key gets its up edge; index 0 is skipped because
    // SetKey ignores it.
    for (int i = 1; i < kKeyCodeCount; ++i)
        if (_keys[i] & kHeld) SetKey(static_cast<KeyCode>(i), false);
    for (auto& r : _touches) {
        if (r.endPending || IsEnded(r.touch.phase)) continue;
        // Follows the rule in EndTouch: a press made this frame stays visible, and the cancel
        // shows in the next.
        if (r.touch.phase == TouchPhase::Began) {
            r.endPending = true;
            r.pendingPhase = TouchPhase::Canceled;
        } else {
            r.touch.phase = TouchPhase::Canceled;
        }
    }
    // Without this the smoothed value would glide back to 0 over several frames.
    _keyValue.fill(0.0f);
    _stick.fill(0.0f);
}

// ---- axes ----

float InputState::KeyRaw(int axis) const {
    // Opposite keys held together cancel to 0, so the smoothed value then falls back to rest.
    float v = 0.0f;
    if (Key(kAxes[axis].positive)) v += 1.0f;
    if (Key(kAxes[axis].negative)) v -= 1.0f;
    return v;
}

void InputState::AdvanceAxes() {
    int frame = Time::frameCount();
    // Without this check, each GetAxis call in a frame would push the value further.
    if (frame == _axisFrame) return;
    _axisFrame = frame;
    // The smoothing runs on real time, so that the axes settle the same way while the game
    // is paused (time scale 0) as in play.
    float step = kKeySmoothing * Time::unscaledDeltaTime();
    for (int i = 0; i < kAxisCount; ++i) {
        float raw = KeyRaw(i);
        float& v = _keyValue[i];
        // The frame of a reversal only snaps. At 3 units per second and 0.02 s frames, 0.5 with
        // the opposite key held becomes 0, then -0.06, then -0.12.
        if (raw != 0.0f && v != 0.0f && (raw > 0.0f) != (v > 0.0f))
            v = 0.0f; // snap on reversal
        else
            v = Mathf::MoveTowards(v, raw, step);
    }
}

// Stores the clamped deflection as it is; the dead zone is applied on reading, in StickValue.
void InputState::SetStick(int axis, float value) {
    if (axis >= 0 && axis < kAxisCount) _stick[axis] = Mathf::Clamp(value, -1.0f, 1.0f);
}

// An empty value removes the scripted input. An axis outside the table is ignored.
void InputState::SetScriptedAxis(int axis, std::optional<float> value) {
    if (axis < 0 || axis >= kAxisCount) return;
    if (value) value = Mathf::Clamp(*value, -1.0f, 1.0f);
    _scripted[axis] = value;
}

float InputState::StickValue(int axis) const {
    float v = _stick[axis];
    float a = Mathf::Abs(v);
    if (a < kStickDeadZone) return 0.0f;
    // Rescaling makes the output start from 0 at the edge of the dead zone instead of jumping.
    // With a zone of 0.19, a deflection of 0.595 gives 0.405 / 0.81 = 0.5.
    return Mathf::Sign(v) * Mathf::Min(1.0f, (a - kStickDeadZone) / (1.0f - kStickDeadZone));
}

namespace {
// On equal magnitudes the first argument wins, so keys come before the stick and both before a
// scripted value.
float Strongest(float a, float b) {
    return Mathf::Abs(b) > Mathf::Abs(a) ? b : a;
}
} // namespace

float InputState::Axis(int axis) {
    AdvanceAxes();
    float keys = _keyValue[axis];
    // Affects only the value returned; the stored one goes on smoothing from where it was.
    if (Mathf::Abs(keys) < kKeyDeadZone) keys = 0.0f;
    float v = Strongest(keys, StickValue(axis));
    if (_scripted[axis]) v = Strongest(v, *_scripted[axis]);
    return v;
}

// Reads the keys directly, without the smoothed value, so it can be const and advances nothing.
float InputState::AxisRaw(int axis) const {
    float v = Strongest(KeyRaw(axis), StickValue(axis));
    if (_scripted[axis]) v = Strongest(v, *_scripted[axis]);
    return v;
}

// ---- listeners ----

int InputState::AddListener(std::function<void(const void*)> fn) {
    // Ids are not reused after removal; Forward relies on this to tell a removed listener from a
    // live one.
    int id = _nextListener++;
    _listeners.emplace_back(id, std::move(fn));
    return id;
}

void InputState::RemoveListener(int id) {
    std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
}

void InputState::Forward(const void* sdlEvent) {
    // A listener may add or remove listeners: call over a snapshot, skipping any removed
    // meanwhile.
    auto listeners = _listeners;
    // A listener added during this loop first hears the next event. The copy also keeps a function
    // alive while it removes itself.
    for (auto& [id, fn] : listeners) {
        bool live = std::any_of(_listeners.begin(), _listeners.end(),
                                [id = id](const auto& l) { return l.first == id; });
        if (live) fn(sdlEvent);
    }
}

} // namespace engine
