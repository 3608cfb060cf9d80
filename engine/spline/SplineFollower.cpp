#include "engine/spline/SplineFollower.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {

void SplineFollower::Start() {
    if (!_placed) SetPercent(startPercent);
}

void SplineFollower::SetSpline(SplinePath* path) {
    spline = Ref<SplinePath>(path);
    if (spline) Apply();
}

double SplineFollower::Wrap(double p) const {
    switch (wrapMode) {
    case SplineWrapMode::Default:
        return std::clamp(p, 0.0, 1.0);
    case SplineWrapMode::Loop:
        if (p >= 0.0 && p <= 1.0) return p;
        return p - std::floor(p);
    case SplineWrapMode::PingPong: {
        // Reflect at both ends: a triangle wave of period 2.
        double m = std::fmod(std::fabs(p), 2.0);
        return m > 1.0 ? 2.0 - m : m;
    }
    }
    return p;
}

void SplineFollower::SetPercent(double percent) {
    _percent = Wrap(percent);
    _placed = true;
    if (spline) Apply();
}

void SplineFollower::Apply() {
    SplinePath* path = spline.get();
    if (!path) return;
    path->EnsureBuilt();
    Place(*path);
}

void SplineFollower::Place(const SplinePath& path) {
    const bool segmentTurn = path.EvaluateLooked(_percent, _cursor, _result);
    _seenVersion = path.lastBuildVersion(); // the path is up to date as of this placing
    Transform* t = gameObject()->transform();
    const bool atRoot = !t->parent();
    _placedAtRoot = atRoot;
    bool turn = false;
    if (applyRotation) {
        // Face the way the follower moves.
        const float sign = FacingSign();
        // Still in the segment whose fixed direction and up made the last turn, facing the
        // same way: the same turn, without comparing the vectors.
        const bool sameSegment = segmentTurn && _turnValid && _turnSegment == _cursor.segment &&
                                 _turnBuild == _cursor.version && sign == _turnSign;
        _turnSign = sign;
        bool same = sameSegment;
        if (!sameSegment) {
            const Vector3 forward = _result.forward * sign, up = _result.up;
            auto eq = [](Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
            same = _turnValid && eq(forward, _turnForward) && eq(up, _turnUp);
            if (!same) {
                _turn = Quaternion::LookRotation(forward, up);
                _turnForward = forward;
                _turnUp = up;
                _turnValid = true;
                turn = true;
            }
        }
        _turnSegment = segmentTurn ? _cursor.segment : -1;
        _turnBuild = _cursor.version;
        if (same) {
            // The same turn again on a root object: nothing to do unless something else
            // turned it since.
            const Quaternion now = t->localRotation();
            turn = !atRoot || !_turnAtRoot || now.x != _turnApplied.x || now.y != _turnApplied.y ||
                   now.z != _turnApplied.z || now.w != _turnApplied.w;
        }
    }
    // Position and rotation in one write, so that the hierarchy below is marked once.
    if (turn && applyPosition)
        t->SetPositionAndRotation(_result.position, _turn);
    else if (applyPosition)
        t->SetPosition(_result.position);
    else if (turn)
        t->SetRotation(_turn);
    if (turn) {
        _turnApplied = t->localRotation();
        _turnAtRoot = atRoot;
    }
}

bool SplineFollower::StandsAsPlaced(const SplinePath& path) const {
    // A root object still where the last placement put it, on an unchanged path, facing the
    // same way: placing it again would write the same values (a child is placed through its
    // parent, which may have moved).
    if (!_placedAtRoot || path.lastBuildVersion() != _seenVersion) return false;
    const Transform* t = transform();
    if (t->parent()) return false;
    if (applyPosition) {
        Vector3 now = t->localPosition(), want = _result.position;
        if (now.x != want.x || now.y != want.y || now.z != want.z) return false;
    }
    if (applyRotation) {
        Quaternion now = t->localRotation();
        if (FacingSign() != _turnSign || !_turnAtRoot || now.x != _turnApplied.x || now.y != _turnApplied.y ||
            now.z != _turnApplied.z || now.w != _turnApplied.w)
            return false;
    }
    return true;
}

void SplineFollower::Update() {
    SplinePath* path = spline.get();
    if (!path) return;
    if (!follow) {
        // Standing still, but the path itself changed or moved: stay on it.
        if (path->buildVersion() != _seenVersion) Apply();
        return;
    }
    // The one look at the path this update: placing below reads the table it brought up
    // to date.
    const double length = path->CalculateLength();
    if (length <= 0.0) {
        Place(*path);
        return;
    }
    const double before = _percent;
    // The step along the path is the same from frame to frame while the speed, the frame
    // time and the path are: the division is done only when one of them changed (compared
    // bit for bit, so that a step of -0 is never taken for one of +0).
    const double travel = double(followSpeed) * _direction * Time::deltaTime();
    if (std::bit_cast<uint64_t>(travel) != std::bit_cast<uint64_t>(_stepTravel) || length != _stepLength) {
        _stepTravel = travel;
        _stepLength = length;
        _step = travel / length;
    }
    const double delta = _step;
    double p = before + delta;
    const EventList* reached = nullptr;
    if (delta > 0.0 && p >= 1.0) {
        if (wrapMode == SplineWrapMode::Default) {
            p = 1.0;
            if (before < 1.0) reached = &onEndReached;
        } else {
            reached = &onEndReached;
            if (wrapMode == SplineWrapMode::Loop)
                p = p - std::floor(p);
            else {
                p = std::max(0.0, 2.0 - p);
                _direction = -_direction;
            }
        }
    } else if (delta < 0.0 && p <= 0.0) {
        if (wrapMode == SplineWrapMode::Default) {
            p = 0.0;
            if (before > 0.0) reached = &onBeginningReached;
        } else {
            reached = &onBeginningReached;
            if (wrapMode == SplineWrapMode::Loop)
                p = p - std::floor(p);
            else {
                p = std::min(1.0, -p);
                _direction = -_direction;
            }
        }
    }
    _percent = p;
    if (p != before || !StandsAsPlaced(*path)) Place(*path);
    // After placing, so that listeners see the follower standing at the end.
    if (reached) reached->Invoke();
}

} // namespace engine
