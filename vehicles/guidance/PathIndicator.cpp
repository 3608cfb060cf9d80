/*
 * Moves one point of a spline by the steering input and rebuilds the path each frame.
 * originalThirdPoint is the working copy: Start reads it from the spline once, Update changes it,
 * and WriteBack copies it over the spline's point, so a change made to that point elsewhere is
 * overwritten.
 */
#include "vehicles/guidance/PathIndicator.h"

#include "vehicles/dashboard/Tirrel_UISteeringWheelController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/spline/SplinePath.h"

using namespace engine;

void PathIndicator::Start() {
    if (!spline) {
        Debug::LogError("PathIndicator on '" + gameObject()->name() +
                        "': assign the spline path to its 'spline' field.");
        return;
    }
    if (spline->pointCount() <= kPoint) {
        Debug::LogError("PathIndicator on '" + gameObject()->name() + "': the spline path needs at least " +
                        std::to_string(kPoint + 1) + " points.");
        return;
    }
    originalThirdPoint = spline->GetPoint(kPoint, SplineSpace::Local);
    startPos = originalThirdPoint.position;
    // Reached only when the spline exists and has at least three points; otherwise the component
    // stays idle.
    _ready = true;
}

void PathIndicator::WriteBack() {
    spline->SetPoint(kPoint, originalThirdPoint, SplineSpace::Local);
    spline->Rebuild(false);
}

void PathIndicator::ResetPosition() {
    if (!_ready || !spline) return;
    originalThirdPoint.SetPosition(startPos);
    WriteBack();
}

void PathIndicator::Update() {
    if (!_ready || !spline || !joystick) return;
    float input = joystick->input;
    if (input == 0.0f) ResetPosition();
    // At full input, speed 3 and a frame of 0.02 s, the point moves 0.06. With zero input the step
    // is zero, so the position just reset is only clamped and written again.
    Vector3 p = originalThirdPoint.position - transform()->forward() * input * moveSpeed * Time::deltaTime();
    p.x = Mathf::Clamp(p.x, minXClamp, maxXClamp);
    originalThirdPoint.SetPosition(p);
    WriteBack();
}
