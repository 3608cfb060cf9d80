// InputState: the one input state behind Input's static reads, fed by the back ends (SDL
// events, scripted actions) in the PlatformEvents phase. Internal to engine/input; the game
// reads it through Input and writes it through ScriptedInput.
#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Where a touch comes from: the mouse, an SDL finger (device, finger) or a scripted finger.
struct TouchSource {
    int64_t device = 0;
    int64_t finger = 0;
    bool operator==(const TouchSource&) const = default;
};

class InputState {
public:
    static InputState& Get();

    static constexpr int kAxisCount = 4;
    /// 0 = "Horizontal", 1 = "Vertical"; -1 for other names.
    static int AxisIndex(std::string_view name);
    static const char* AxisName(int axis);
    /// Sensitivity and gravity of the key smoothing, units per second.
    static constexpr float kKeySmoothing = 3.0f;
    /// Smoothed key values below this magnitude read 0.
    static constexpr float kKeyDeadZone = 0.001f;
    /// Stick values below this magnitude read 0; above it they are rescaled to 0..1.
    static constexpr float kStickDeadZone = 0.19f;

    /// Back to nothing held, nothing touched (a new engine).
    void Reset();
    /// Called first in the PlatformEvents phase: finishes the axis smoothing of the frame
    /// that ended, clears the key edges and moves touches to their next phase.
    void BeginFrame();

    // ---- feeding (back ends) ----
    void SetKey(KeyCode key, bool down);
    void SetMousePosition(Vector2 position);
    /// A mouse button; fromTouchDevice marks SDL's mouse events synthesised from a finger,
    /// which update the mouse but do not become a second touch.
    void SetMouseButton(int button, bool down, bool fromTouchDevice = false);
    /// A finger goes down. fingerId < 0: the lowest free number; otherwise that number
    /// (false when it is in use).
    bool BeginTouch(TouchSource source, Vector2 position, int fingerId = -1);
    void MoveTouch(TouchSource source, Vector2 position);
    void EndTouch(TouchSource source, Vector2 position, bool canceled = false);
    /// The system takes the touch away where it is (phase Canceled).
    void CancelTouch(TouchSource source);
    /// Controller stick value for an axis, -1..1 before the dead zone.
    void SetStick(int axis, float value);
    /// A scripted axis value; nothing clears it.
    void SetScriptedAxis(int axis, std::optional<float> value);
    void SetMouseAsTouch(bool on);
    /// Everything up, touches canceled, axes 0 (focus loss, Input::ResetInputAxes).
    void ReleaseAll();

    // ---- reads ----
    bool Key(KeyCode key) const { return Flags(key) & kHeld; }
    bool KeyDown(KeyCode key) const { return Flags(key) & kDown; }
    bool KeyUp(KeyCode key) const { return Flags(key) & kUp; }
    bool AnyKey() const;
    bool AnyKeyDown() const;
    float Axis(int axis);
    float AxisRaw(int axis) const;
    Vector2 mousePosition() const { return _mouse; }
    int touchCount() const { return static_cast<int>(_touches.size()); }
    Touch TouchAt(int index) const;
    bool mouseAsTouch() const { return _mouseAsTouch; }

    // ---- SDL event listeners (the SDL back end forwards every event) ----
    int AddListener(std::function<void(const void*)> fn);
    void RemoveListener(int id);
    void Forward(const void* sdlEvent);

private:
    static constexpr uint8_t kHeld = 1, kDown = 2, kUp = 4;
    uint8_t Flags(KeyCode key) const;
    /// Brings the key smoothing up to the current frame (once per frame, lazily).
    void AdvanceAxes();
    float KeyRaw(int axis) const;
    float StickValue(int axis) const;

    struct TouchRecord {
        TouchSource source;
        Touch touch;
        Vector2 frameStart;
        /// Lifted in the frame it began: reads Began now and Ended (or Canceled) next frame.
        bool endPending = false;
        TouchPhase pendingPhase = TouchPhase::Ended;
    };
    TouchRecord* FindActive(TouchSource source);
    int LowestFreeFinger() const;

    std::array<uint8_t, kKeyCodeCount> _keys{};
    Vector2 _mouse;
    bool _mouseAsTouch = true;
    std::vector<TouchRecord> _touches;

    std::array<float, kAxisCount> _keyValue{};
    std::array<float, kAxisCount> _stick{};
    std::array<std::optional<float>, kAxisCount> _scripted{};
    int _axisFrame = 0;

    std::vector<std::pair<int, std::function<void(const void*)>>> _listeners;
    int _nextListener = 1;
};

/// The mouse's touch source.
inline constexpr TouchSource kMouseTouch{-1, 0};
/// Scripted fingers: device -2, finger = the requested fingerId.
inline constexpr int64_t kScriptedTouchDevice = -2;

} // namespace engine
