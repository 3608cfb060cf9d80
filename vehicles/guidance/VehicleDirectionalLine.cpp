/*
 * Draws a guide line as a cubic Bezier curve that bends with the vehicle's steering. Each update
 * first places the control points, then samples the curve from their world positions and hands the
 * samples to the line renderer; in the other order the line would lag a frame behind. While the
 * component is enabled, the gear event mirrors the mount and sets the sign of the steering offset
 * through `back`.
 */
#include "vehicles/guidance/VehicleDirectionalLine.h"

#include "core/utilities/TransformUtility.h"
#include "game/events/InGameEventsManager.h"
#include "vehicles/car/CorvaneCarController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/LineRenderer.h"

using namespace engine;

void VehicleDirectionalLine::Start() {
    // A controller assigned beforehand is kept; the search through the parents is only the
    // fallback.
    if (!carController) carController = gameObject()->GetComponentInParent<CorvaneCarController>();
    TransformUtility::SetLocalPosY(parent.get(), kMountHeight);
}

void VehicleDirectionalLine::OnEnable() {
    InGameEventsManager::GearIndication += {this, &VehicleDirectionalLine::ChangeMode};
}

void VehicleDirectionalLine::OnDisable() {
    InGameEventsManager::GearIndication -= {this, &VehicleDirectionalLine::ChangeMode};
}

// Flips the mount from its present pose on every call, whatever the argument, so it must be called
// once per change of gear. The argument only decides whether the steering offset is negated.
void VehicleDirectionalLine::ChangeMode(bool forward) {
    if (parent) {
        Vector3 p = parent->localPosition();
        parent->SetLocalPosition({p.x, p.y, -p.z});
        Vector3 e = parent->localEulerAngles();
        parent->SetLocalEulerAngles({e.x, -e.y, e.z});
    }
    back = forward;
}

// Moves the line to t and then attaches it there, so it follows t from then on; null leaves it
// where it is.
void VehicleDirectionalLine::SetPosition(Transform* t) {
    if (!t) return;
    transform()->SetPosition(t->position());
    transform()->SetParent(t, true);
}

// Copies carPoint's pose once, without attaching the line to it.
void VehicleDirectionalLine::ControlPosition() {
    if (!carPoint) return;
    transform()->SetPositionAndRotation(carPoint->position(), carPoint->rotation());
}

Vector3 VehicleDirectionalLine::CalculateCubicBezierPoint(float t, Vector3 a, Vector3 b, Vector3 c,
                                                          Vector3 d) {
    float u = 1.0f - t;
    // The four weights sum to 1: t = 0 gives a, t = 1 gives d, and t = 0.5 weighs them 1/8, 3/8,
    // 3/8 and 1/8.
    return a * (u * u * u) + b * (3.0f * u * u * t) + c * (3.0f * u * t * t) + d * (t * t * t);
}

void VehicleDirectionalLine::Update() {
    PlaceControlPoints();
    DrawBezierCurve();
}

void VehicleDirectionalLine::PlaceControlPoints() {
    float s = steer;
    if (!testing) {
        // The vehicle's target steer angle as a fraction of its full lock; without a vehicle
        // (or with a zero lock) the line stays straight.
        s = 0.0f;
        if (carController && carController->maxSteeringAngle != 0)
            s = carController->steeringAngle / float(carController->maxSteeringAngle);
    }
    s = Mathf::Clamp(s, -1.0f, 1.0f);
    // Written back so that the field shows the clamped value in use.
    steer = s;
    float a = Mathf::Clamp01((s + 1.0f) * 0.5f);
    // With min = -2 and max = 2, s = 0.5 gives a = 0.75 and an offset of 1, or -1 when back is
    // set. Zero steering gives the midpoint of min and max.
    float offset = min + (max - min) * a;
    if (back) offset = -offset;
    if (p3) {
        Vector3 p = p3->localPosition();
        switch (direction) {
        case PositionDirection::X:
            p.x = offset;
            break;
        case PositionDirection::Y:
            p.y = offset;
            break;
        case PositionDirection::Z:
            p.z = offset;
            break;
        }
        p3->SetLocalPosition(p);
    }
    // Comes after p3 has moved, so that p2 is the midpoint for this frame's bend.
    if (p1 && p2 && p3) p2->SetPosition((p1->position() + p3->position()) * 0.5f);
}

void VehicleDirectionalLine::DrawBezierCurve() {
    // A step of zero or less would never carry t past 1, and the sampling loop would not end.
    if (curveAmount <= 0.0f) {
        Debug::LogWarning("The Curve Amount Can not be 0");
        return;
    }
    if (!p0 || !p1 || !p2 || !p3) return;
    curvePoints.clear();
    Vector3 a = p0->position(), b = p1->position(), c = p2->position(), d = p3->position();
    float y = transform()->position().y;
    // t is accumulated by repeated addition, so whether the sample at t = 1 is taken depends
    // on how the additions round: with 0.1 the eleventh t is just above 1 in float, so the
    // curve has 10 samples and ends at t = 0.9.
    for (float t = 0.0f; t <= 1.0f; t += curveAmount) {
        Vector3 point = CalculateCubicBezierPoint(t, a, b, c, d);
        // Each sample takes this object's height, which keeps the line level whatever the heights
        // of the control points.
        curvePoints.push_back({point.x, y, point.z});
    }
    if (lr) {
        // The count is set every time because a changed curveAmount changes the number of samples.
        lr->SetPositionCount(int(curvePoints.size()));
        lr->SetPositions(curvePoints);
    }
}
