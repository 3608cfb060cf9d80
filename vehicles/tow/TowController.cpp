/*
 * Runs the boom as a set of state flags: each Update reads the input, chooses the flags and then
 * moves the parts. Start must run first, as the position it records defines home. Holding one
 * direction leads from returning to rotating to expanding, and the turn begins only once the
 * expander is home.
 */
#include "vehicles/tow/TowController.h"

#include "vehicles/tow/TowPad.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"

using namespace engine;

namespace {
/// Squared distance under which the expander counts as home.
constexpr float kHomeEpsilon = 1e-10f;
float SignOf(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
} // namespace

float ReadAxis(std::string_view axis) {
    // Ties keep the first argument, so keys win over the stick and both over the pad; keys 0.4,
    // stick -0.9 and pad 0.5 give -0.9.
    auto strongest = [](float a, float b) { return Mathf::Abs(b) > Mathf::Abs(a) ? b : a; };
    float keys = Input::GetAxis(axis);
    float stick = Input::GetAxis(axis == "Vertical" ? "RightStickVertical" : "RightStickHorizontal");
    return strongest(strongest(keys, stick), TowPad::Axis(axis));
}

void TowController::Start() {
    targetRotation = transform()->localRotation();
    if (expander) initialExpanderPosition = expander->localPosition();
}

bool TowController::ExpanderHome() const {
    // A boom without an expander counts as home, so it can still turn.
    return !expander || (expander->localPosition() - initialExpanderPosition).sqrMagnitude() < kHomeEpsilon;
}

void TowController::Update() {
    float h = ReadAxis("Horizontal");
    float v = ReadAxis("Vertical");
    std::string axis;
    float value = 0.0f;
    if (Mathf::Abs(h) > kDeadZone) {
        axis = "Horizontal";
        value = h;
    } else if (Mathf::Abs(v) > kDeadZone) {
        axis = "Vertical";
        value = v;
    }
    bool hasInput = !axis.empty();

    // The first input differs from the empty lastInputAxis and so starts here too. A change of
    // strength alone does not: Horizontal 0.8 then 0.3 is the same input, 0.8 then -0.3 a new one.
    if (hasInput && (axis != lastInputAxis || SignOf(value) != SignOf(lastInputValue))) {
        lastInputAxis = axis;
        lastInputValue = value;
        expandStopped = false;
        isExpanding = false;
        isReturning = true;
        isRotating = false;
        inputChanged = true;
    } else {
        inputChanged = false;
        isReturning = true;
        if (!hasInput) {
            isRotating = false;
            if (isExpanding) expandStopped = true;
            isExpanding = false;
            isReturning = false;
        } else {
            if (ExpanderHome()) {
                isReturning = false;
                isRotating = true;
                float heading = h > 0.0f ? 90.0f : h < 0.0f ? 270.0f : v > 0.0f ? 180.0f : 0.0f;
                targetRotation = Quaternion::AngleAxis(heading, Vector3::up());
            }
            if (expandStopped) {
                isExpanding = true;
                expandStopped = false;
            }
        }
    }

    float dt = Time::deltaTime();
    if (isRotating) {
        Quaternion q =
            Quaternion::RotateTowards(transform()->localRotation(), targetRotation, rotationSpeed * dt);
        transform()->SetLocalRotation(q);
        if (Quaternion::Angle(q, targetRotation) < kTurnDone) {
            isExpanding = true;
            isRotating = false;
        }
    }
    if (!expander) return;
    // Expanding goes before returning because a held input sets isReturning again in every frame
    // away from home; without the early return, the expander would be pulled back as it extends.
    if (isExpanding) {
        Vector3 p = expander->localPosition();
        expander->SetLocalPosition(Vector3::MoveTowards(p, {p.x, p.y, expandLimit}, expandSpeed * dt));
        return;
    }
    if (isReturning) {
        expander->SetLocalPosition(
            Vector3::MoveTowards(expander->localPosition(), initialExpanderPosition, expandSpeed * dt));
        if (ExpanderHome()) isReturning = false;
    }
}
