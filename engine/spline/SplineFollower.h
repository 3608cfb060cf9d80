// SplineFollower: moves its object along a SplinePath at a speed in metres per second of
// scaled game time, turned along the path, and announces when it reaches an end. It can
// also be placed at a fraction of the path. Runs in Update while enabled and following.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/EventList.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/spline/SplinePath.h"

namespace engine {

/// What a follower does at the end of its path.
CC_ENUM(SplineWrapMode,
        Default, ///< stops at the end
        Loop,    ///< jumps back to the start and goes on
        PingPong ///< turns round and goes back
);

class SplineFollower : public MonoBehaviour {
public:
    /// The path followed.
    Ref<SplinePath> spline;
    /// Metres per second along the path; negative runs towards the start.
    float followSpeed = 1.0f;
    /// Moves along the path every frame while true.
    bool follow = true;
    SplineWrapMode wrapMode = SplineWrapMode::Default;
    /// The fraction (0..1) the follower stands at when it starts.
    double startPercent = 0.0;
    /// Places the object on the path / turns it along the path.
    bool applyPosition = true;
    bool applyRotation = true;
    /// Run when the follower reaches the end (fraction 1) moving forward; in Loop and
    /// PingPong mode each time it wraps or turns there. Code subscribes with AddListener.
    EventList onEndReached;
    /// The same at the start (fraction 0) when moving towards it.
    EventList onBeginningReached;

    /// Changes the path and stands on it at the current fraction.
    void SetSpline(SplinePath* path);
    /// Stands at a fraction of the path now (clamped, wrapped or reflected by the wrap mode).
    /// No end notification comes from a placement.
    void SetPercent(double percent);
    double GetPercent() const { return _percent; }
    void SetFollow(bool on) { follow = on; }
    void SetFollowSpeed(float metresPerSecond) { followSpeed = metresPerSecond; }
    /// +1 while running towards the end, −1 after a ping-pong turn (times the speed's sign).
    int direction() const { return _direction; }
    /// The path where the follower stands (world space).
    SplineSample result() const { return _result; }

protected:
    void Start() override;
    void Update() override;

private:
    double Wrap(double percent) const;
    /// Places the follower at _percent, looking at the path first (it may have changed).
    void Apply();
    /// Places the follower at _percent on its path, just looked at.
    void Place(const SplinePath& path);
    /// True when placing the follower again would change nothing (the path just looked at).
    bool StandsAsPlaced(const SplinePath& path) const;
    /// The sign of the way the follower faces: backwards after a ping-pong turn or at a
    /// negative speed.
    float FacingSign() const { return (followSpeed < 0.0f ? -1.0f : 1.0f) * float(_direction); }

    // What an update reads and writes, together.
    double _percent = 0.0;
    int _direction = 1;
    int _seenVersion = -1;
    /// The last step along the path (fraction per update) and the metres and path length
    /// it was worked out from.
    double _stepTravel = 0.0, _stepLength = 0.0, _step = 0.0;
    /// Where on the path the follower stood (the next sample in the same interval of the
    /// length table starts from it).
    SplineCursor _cursor;
    SplineSample _result;
    /// The last rotation applied and the direction and up it was made from: on a straight
    /// stretch they repeat, and the rotation is reused.
    Vector3 _turnForward, _turnUp;
    Quaternion _turn, _turnApplied;
    float _turnSign = 1.0f;
    /// The segment and build whose fixed direction and up the last turn was checked
    /// against (segment -1: the sample's own, worked out along a curve).
    int _turnSegment = -1, _turnBuild = -1;
    bool _turnValid = false, _turnAtRoot = false;
    /// The last placement was of a root object.
    bool _placedAtRoot = false;
    bool _placed = false;
};

} // namespace engine
