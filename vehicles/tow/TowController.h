// TowController: the tow truck's boom, on the boom's pivot, driven by the input axes
// "Horizontal" and "Vertical" (arrow keys, a game controller's stick). Each direction picks
// one of four headings (right 90, left 270, up 180, down 0 degrees about the pivot's up
// axis). A new direction first pulls the telescopic expander home, then turns the boom at
// rotationSpeed, then pushes the expander out to expandLimit, where it stays. Letting go stops
// the boom where it is; the same direction again resumes an interrupted extension. The
// on-screen tow pad (TowPad.h) pushes the same two axes.
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <string>
#include <string_view>

/// The boom's and the hook's reading of "Horizontal" or "Vertical": the arrow keys, a
/// controller's right stick (its left one steers) or the on-screen tow pad, whichever is
/// pushed hardest.
float ReadAxis(std::string_view axis);

class TowController : public engine::MonoBehaviour {
public:
    /// |axis| must exceed this to count as input.
    static constexpr float kDeadZone = 0.1f;
    /// The turn counts as done below this many degrees.
    static constexpr float kTurnDone = 1.0f;

    /// Turning rate of the boom, degrees per second.
    float rotationSpeed = 360.0f;
    /// The telescopic part, moved along its local z.
    engine::Ref<engine::Transform> expander;
    /// Local z the expander extends to (metres).
    float expandLimit = 2.0f;
    /// Expander speed both ways, metres per second.
    float expandSpeed = 2.0f;
    /// Heading the boom turns to (the pivot's local rotation at start).
    engine::Quaternion targetRotation;
    /// The expander's retracted local position (at start).
    engine::Vector3 initialExpanderPosition;
    bool isExpanding = false;
    bool isReturning = false;
    bool isRotating = false;
    /// The last frame began a new input.
    bool inputChanged = false;
    /// Axis name and value of the current input when it began ("" and 0: none yet).
    std::string lastInputAxis;
    float lastInputValue = 0.0f;
    /// The extension was interrupted by letting go.
    bool expandStopped = false;

protected:
    void Start() override;
    void Update() override;

private:
    bool ExpanderHome() const;
};
