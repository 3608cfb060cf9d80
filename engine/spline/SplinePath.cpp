#include "engine/spline/SplinePath.h"

#include "engine/core/Log.h"
#include "engine/spline/SplineCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// ---- SplinePoint ----

void SplinePoint::SetTangent(Vector3 t) {
    tangent = t;
    if (type == SplinePointType::SmoothMirrored)
        tangent2 = position * 2.0f - t;
    else if (type == SplinePointType::SmoothFree)
        tangent2 = position + (position - t).normalized() * (tangent2 - position).magnitude();
}

void SplinePoint::SetTangent2(Vector3 t) {
    tangent2 = t;
    if (type == SplinePointType::SmoothMirrored)
        tangent = position * 2.0f - t;
    else if (type == SplinePointType::SmoothFree)
        tangent = position + (position - t).normalized() * (tangent - position).magnitude();
}

// ---- points ----

namespace {

SplinePoint Convert(const SplinePoint& p, const Matrix4x4& m) {
    SplinePoint out = p;
    out.position = m.MultiplyPoint3x4(p.position);
    out.tangent = m.MultiplyPoint3x4(p.tangent);
    out.tangent2 = m.MultiplyPoint3x4(p.tangent2);
    Vector3 n = m.MultiplyVector(p.normal).normalized();
    out.normal = n == Vector3::zero() ? p.normal : n;
    return out;
}

} // namespace

Matrix4x4 SplinePath::StoredToWorld() const {
    if (space == SplineSpace::World || !gameObject()) return Matrix4x4::identity();
    return transform()->localToWorldMatrix();
}

SplinePoint SplinePath::GetPoint(int index, SplineSpace in) const {
    if (index < 0 || index >= pointCount()) {
        Debug::LogError("SplinePath " + name() + ": no point " + std::to_string(index) + " (it has " +
                        std::to_string(pointCount()) + ")");
        return {};
    }
    if (in == space) return points[index];
    Matrix4x4 toWorld = StoredToWorld();
    return Convert(points[index], in == SplineSpace::World ? toWorld : toWorld.inverse());
}

std::vector<SplinePoint> SplinePath::GetPoints(SplineSpace in) const {
    std::vector<SplinePoint> out;
    out.reserve(points.size());
    for (int i = 0; i < pointCount(); ++i)
        out.push_back(GetPoint(i, in));
    return out;
}

void SplinePath::SetPoint(int index, const SplinePoint& point, SplineSpace in) {
    if (index < 0 || index >= pointCount()) {
        Debug::LogError("SplinePath " + name() + ": cannot set point " + std::to_string(index) + " (it has " +
                        std::to_string(pointCount()) + ")");
        return;
    }
    if (in == space) {
        points[index] = point;
    } else {
        Matrix4x4 toWorld = StoredToWorld();
        points[index] = Convert(point, in == SplineSpace::Local ? toWorld : toWorld.inverse());
    }
    _dirty = true;
}

void SplinePath::SetPoints(const std::vector<SplinePoint>& newPoints, SplineSpace in) {
    points.clear();
    points.reserve(newPoints.size());
    Matrix4x4 toWorld = StoredToWorld();
    Matrix4x4 m =
        in == space ? Matrix4x4::identity() : (in == SplineSpace::Local ? toWorld : toWorld.inverse());
    for (const SplinePoint& p : newPoints)
        points.push_back(in == space ? p : Convert(p, m));
    _dirty = true;
}

// ---- length table ----

void SplinePath::Rebuild(bool) {
    // Every rebuild is a full one: the table is small, and a rebuild after editing `points`
    // directly must see the edit.
    _dirty = true;
    EnsureBuilt();
}

void SplinePath::RebuildIfStale() const {
    const int rate = std::max(1, sampleRate);
    const bool inWorld = space == SplineSpace::World || !gameObject();
    // Points added or removed straight in `points` count as an edit: the table's segments
    // must not outnumber the points they are read from.
    const bool same = !_dirty && rate == _builtRate && points.size() == _builtPoints;
    if (same && inWorld && _builtInWorld) return;
    Matrix4x4 m = StoredToWorld();
    if (same && !inWorld && !_builtInWorld &&
        std::equal(std::begin(m.m), std::end(m.m), std::begin(_builtMatrix.m)))
        return;
    spline::CurveInput c{points, type, isClosed};
    const int segments = spline::SegmentCount(pointCount(), isClosed);
    _cumulative.assign(1, 0.0);
    Vector3 prev = segments > 0 ? m.MultiplyPoint3x4(spline::Position(c, 0, 0.0f)) : Vector3();
    for (int s = 0; s < segments; ++s)
        for (int k = 1; k <= rate; ++k) {
            Vector3 p = m.MultiplyPoint3x4(spline::Position(c, s, float(k) / rate));
            _cumulative.push_back(_cumulative.back() + (p - prev).magnitude());
            prev = p;
        }
    _builtMatrix = m;
    _builtInWorld = inWorld;
    _builtRate = rate;
    _rateScale = (rate & (rate - 1)) == 0 ? 1.0 / rate : 0.0;
    _builtPoints = points.size();
    _builtType = type;
    _turns.assign(size_t(segments), SegmentTurn{});
    if (type == SplineType::Linear)
        for (int s = 0; s < segments; ++s) {
            const SplinePoint& a = spline::SegmentStart(c, s);
            const SplinePoint& b = spline::SegmentEnd(c, s);
            Vector3 d =
                inWorld ? spline::Derivative(c, s, 0.0f) : m.MultiplyVector(spline::Derivative(c, s, 0.0f));
            const bool sameNormal =
                a.normal.x == b.normal.x && a.normal.y == b.normal.y && a.normal.z == b.normal.z;
            if (!sameNormal || d.sqrMagnitude() < 1e-10f) continue;
            SplineSample turn;
            TurnAt(s, 0.0f, m, turn);
            _turns[size_t(s)] = SegmentTurn{turn.forward, turn.up, true};
        }
    _dirty = false;
    // Numbered across all paths, so that a build version names one build of one path: a
    // follower moved to another path never takes what it kept for the old one as current.
    static uint32_t s_builds = 0;
    _version = int(++s_builds);
}

int SplinePath::FindInterval(double distance, int hint) const {
    const int intervals = int(_cumulative.size()) - 1;
    // The interval is the last one starting at or before the distance (clamped to the table):
    // the hint or the one after it when it still qualifies, else a binary search.
    auto fits = [&](int j) {
        if (j < 0 || j >= intervals) return false;
        bool startsBefore = j == 0 || _cumulative[size_t(j)] <= distance;
        bool nextAfter = j == intervals - 1 || _cumulative[size_t(j) + 1] > distance;
        return startsBefore && nextAfter;
    };
    if (fits(hint)) return hint;
    if (fits(hint + 1)) return hint + 1;
    auto it = std::upper_bound(_cumulative.begin(), _cumulative.end(), distance);
    return std::clamp(int(it - _cumulative.begin()) - 1, 0, intervals - 1);
}

// Inline: the followers' sampler runs it every frame.
inline float SplinePath::ParamAt(const SplineCursor& cursor, double distance) const {
    const double f = cursor.span > 0.0 ? std::clamp((distance - cursor.start) / cursor.span, 0.0, 1.0) : 0.0;
    // Dividing by a power of two and multiplying by its inverse give the same double.
    const double inSegment = cursor.step + f;
    return float(_rateScale != 0.0 ? inSegment * _rateScale : inSegment / _builtRate);
}

void SplinePath::Locate(double distance, int& segment, float& t, int& hint) const {
    SplineCursor cursor;
    cursor.interval = hint;
    Enter(cursor, distance);
    hint = cursor.interval;
    segment = cursor.segment;
    t = ParamAt(cursor, distance);
}

void SplinePath::Enter(SplineCursor& cursor, double distance) const {
    const int j = FindInterval(distance, cursor.interval);
    const int last = int(_cumulative.size()) - 2;
    constexpr double kOpen = std::numeric_limits<double>::infinity();
    // The bounds are those the search tests: the first interval also holds what lies before
    // the table, the last one what lies past it.
    cursor.version = _version;
    cursor.interval = j;
    cursor.lo = j == 0 ? -kOpen : _cumulative[size_t(j)];
    cursor.hi = j == last ? kOpen : _cumulative[size_t(j) + 1];
    cursor.start = _cumulative[size_t(j)];
    cursor.span = _cumulative[size_t(j) + 1] - _cumulative[size_t(j)];
    cursor.step = double(j % _builtRate);
    cursor.segment = j / _builtRate;
    cursor.next = (cursor.segment + 1) % pointCount();
}

// Inline: both samplers below run it once per follower and frame.
inline bool SplinePath::FinishSample(int segment, float t, const Matrix4x4& m, const SplinePoint& a,
                                     const SplinePoint& b, SplineSample& out) const {
    const SegmentTurn* turn =
        type == _builtType && size_t(segment) < _turns.size() ? &_turns[size_t(segment)] : nullptr;
    const bool fixed = turn && turn->fixed;
    if (fixed) {
        out.forward = turn->forward;
        out.up = turn->up;
    } else {
        out.forward = Vector3::forward(); // what TurnAt leaves where the curve gives no direction
        TurnAt(segment, t, m, out);
    }
    out.size = a.size + (b.size - a.size) * t;
    out.color = Color::Lerp(a.color, b.color, t);
    return fixed;
}

SplineSample SplinePath::SampleAt(int segment, float t, const Matrix4x4& m) const {
    spline::CurveInput c{points, type, isClosed};
    const SplinePoint& a = spline::SegmentStart(c, segment);
    const SplinePoint& b = spline::SegmentEnd(c, segment);
    SplineSample out;
    out.position = spline::Position(c, segment, t);
    if (!_builtInWorld) out.position = m.MultiplyPoint3x4(out.position);
    FinishSample(segment, t, m, a, b, out);
    return out;
}

void SplinePath::TurnAt(int segment, float t, const Matrix4x4& m, SplineSample& out) const {
    spline::CurveInput c{points, type, isClosed};
    const SplinePoint& a = spline::SegmentStart(c, segment);
    const SplinePoint& b = spline::SegmentEnd(c, segment);
    // World-space points need no transform (multiplying by the identity gives the same).
    const bool identity = _builtInWorld;
    auto point = [&](Vector3 v) { return identity ? v : m.MultiplyPoint3x4(v); };
    auto vector = [&](Vector3 v) { return identity ? v : m.MultiplyVector(v); };
    const Vector3 position = point(spline::Position(c, segment, t));

    // Where Bezier handles sit on their points the derivative vanishes at the ends; a step
    // along the curve (or the chord) still gives the direction of travel.
    Vector3 d = vector(spline::Derivative(c, segment, t));
    if (d.sqrMagnitude() < 1e-10f) {
        float t2 = t < 0.5f ? t + 0.01f : t - 0.01f;
        Vector3 q = point(spline::Position(c, segment, t2));
        d = t < 0.5f ? q - position : position - q;
        if (d.sqrMagnitude() < 1e-10f) d = vector(b.position - a.position);
    }
    if (d.sqrMagnitude() > 1e-10f) out.forward = d.normalized();

    // The up is the points' normals blended and made square to the direction of travel.
    Vector3 up = vector(Vector3::LerpUnclamped(a.normal, b.normal, t));
    up = up - out.forward * Vector3::Dot(up, out.forward);
    if (up.sqrMagnitude() < 1e-10f) up = Quaternion::LookRotation(out.forward) * Vector3::up();
    out.up = up.normalized();
}

// ---- evaluation ----

SplineSample SplinePath::Evaluate(double percent) const {
    int hint = -1;
    return Evaluate(percent, hint);
}

SplineSample SplinePath::Evaluate(double percent, int& hint) const {
    EnsureBuilt();
    return EvaluateLooked(percent, hint);
}

SplineSample SplinePath::EvaluateLooked(double percent, int& hint) const {
    percent = std::clamp(percent, 0.0, 1.0);
    const Matrix4x4& m = _builtMatrix;
    SplineSample out;
    if (pointCount() == 0) {
        if (gameObject()) out.position = transform()->position();
        return out;
    }
    if (pointCount() == 1 || _cumulative.size() < 2) {
        const SplinePoint& p = points[0];
        out.position = m.MultiplyPoint3x4(p.position);
        out.size = p.size;
        out.color = p.color;
        return out;
    }
    int segment;
    float t;
    Locate(percent * _cumulative.back(), segment, t, hint);
    out = SampleAt(segment, t, m);
    out.percent = percent;
    return out;
}

bool SplinePath::EvaluateLooked(double percent, SplineCursor& cursor, SplineSample& out) const {
    if (pointCount() < 2 || _cumulative.size() < 2) {
        out = EvaluateLooked(percent, cursor.interval);
        return false;
    }
    // The steps of Locate and SampleAt, with what depends only on the interval taken from
    // the cursor: the same arithmetic, so the same sample to the last bit.
    percent = std::clamp(percent, 0.0, 1.0);
    const double distance = percent * _cumulative.back();
    if (cursor.version != _version || !(cursor.lo <= distance && distance < cursor.hi))
        Enter(cursor, distance);
    const float t = ParamAt(cursor, distance);
    const int segment = cursor.segment;
    const SplinePoint& a = points[size_t(segment)];
    const SplinePoint& b = points[size_t(cursor.next)];
    if (type == SplineType::Linear) {
        out.position = Vector3::LerpUnclamped(a.position, b.position, t);
    } else {
        spline::CurveInput c{points, type, isClosed};
        out.position = spline::Position(c, segment, t);
    }
    if (!_builtInWorld) out.position = _builtMatrix.MultiplyPoint3x4(out.position);
    const bool fixed = FinishSample(segment, t, _builtMatrix, a, b, out);
    out.percent = percent;
    return fixed;
}

double SplinePath::Travel(double start, double distance) const {
    EnsureBuilt();
    const double length = _cumulative.back();
    if (length <= 0.0) return std::clamp(start, 0.0, 1.0);
    return std::clamp(start + distance / length, 0.0, 1.0);
}

double SplinePath::Project(Vector3 worldPoint) const {
    EnsureBuilt();
    const double length = _cumulative.back();
    if (length <= 0.0 || _cumulative.size() < 2) return 0.0;
    // The nearest point of the sampled polyline; its distance along the table gives the fraction.
    spline::CurveInput c{points, type, isClosed};
    const int rate = _builtRate;
    double best = 0.0;
    float bestDistSq = Mathf::Infinity;
    Vector3 a = _builtMatrix.MultiplyPoint3x4(spline::Position(c, 0, 0.0f));
    for (int j = 0; j + 1 < int(_cumulative.size()); ++j) {
        Vector3 b =
            _builtMatrix.MultiplyPoint3x4(spline::Position(c, j / rate, float((j % rate) + 1) / rate));
        Vector3 ab = b - a;
        float len2 = ab.sqrMagnitude();
        float f = len2 > 0.0f ? Mathf::Clamp01(Vector3::Dot(worldPoint - a, ab) / len2) : 0.0f;
        float d2 = (a + ab * f - worldPoint).sqrMagnitude();
        if (d2 < bestDistSq) {
            bestDistSq = d2;
            best = _cumulative[j] + f * (_cumulative[j + 1] - _cumulative[j]);
        }
        a = b;
    }
    return best / length;
}

} // namespace engine
