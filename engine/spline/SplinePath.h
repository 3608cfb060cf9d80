// SplinePath: a curve through editable control points, evaluated by fraction of its length.
// Points are stored in world space or relative to the path's own transform (then the curve
// moves, turns and scales with its object). Edits take effect at the next Rebuild or
// evaluation; the length table is rebuilt lazily, also when the object has moved.
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Matrix4x4.h"
#include "engine/spline/SplinePoint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

/// A caller's place on a path between samples (a follower's): the interval of the length
/// table it stood in and what sampling inside that interval needs, so that the next sample
/// there neither searches the table nor works out the segment again. It is refilled by
/// itself when the path was rebuilt or the place left the interval; any cursor gives the
/// same sample as a fresh search.
struct SplineCursor {
    /// The build it was filled for (build versions are unique across paths).
    int version = -1;
    /// The table interval (where the search starts once the place has left it).
    int interval = -1;
    /// The distances the interval holds (lo <= d < hi; open at the table's two ends).
    double lo = 0.0, hi = 0.0;
    /// The interval's first distance, its length and its sample index within its segment.
    double start = 0.0, span = 0.0, step = 0.0;
    /// Its segment and the index of that segment's end point.
    int segment = 0, next = 0;
};

class SplinePath : public MonoBehaviour {
public:
    SplineType type = SplineType::CatmullRom;
    /// The space `points` are stored in.
    SplineSpace space = SplineSpace::World;
    /// Joins the last point back to the first.
    bool isClosed = false;
    /// Samples per segment in the length table (more: fractions closer to true arc length).
    int sampleRate = 16;
    /// The control points, in `space`. Edit through SetPoint(s) so that the path rebuilds.
    std::vector<SplinePoint> points;

    int pointCount() const { return int(points.size()); }
    /// Point i in the space asked for (World converts stored local points through the
    /// transform). An out-of-range index logs an error and gives a default point.
    SplinePoint GetPoint(int index, SplineSpace in = SplineSpace::World) const;
    std::vector<SplinePoint> GetPoints(SplineSpace in = SplineSpace::World) const;
    /// Replaces point i (given in `in`); an out-of-range index logs an error and changes nothing.
    void SetPoint(int index, const SplinePoint& point, SplineSpace in = SplineSpace::World);
    void SetPoints(const std::vector<SplinePoint>& newPoints, SplineSpace in = SplineSpace::World);
    /// Rebuilds the length table now (otherwise done at the next evaluation after SetPoint(s)
    /// or a move of the object). Always a full rebuild; the flag is accepted for callers
    /// that ask for one.
    void Rebuild(bool forceUpdateAll = false);

    /// The path at a fraction of its length (clamped to 0..1), in world space.
    SplineSample Evaluate(double percent) const;
    /// The same, starting the search at `hint`, an interval of the length table kept by the
    /// caller between calls (updated to the one found): an object that moves along the path
    /// finds its place in a step or two instead of a search of the whole table. Any hint
    /// gives the same result.
    SplineSample Evaluate(double percent, int& hint) const;
    /// Evaluate(percent, hint) for a caller that has just looked at the path (any call
    /// below that reads it, such as CalculateLength or EnsureBuilt) with nothing changed
    /// since: the table is known to be current and is not looked over again. Same result.
    SplineSample EvaluateLooked(double percent, int& hint) const;
    /// The same from a cursor the caller keeps (see SplineCursor), written to out: what a
    /// follower calls every update. Same result as Evaluate(percent). True when the sample's
    /// direction and up are those fixed for the whole of its segment (cursor.segment) in
    /// this build (cursor.version): every such sample has the same two.
    bool EvaluateLooked(double percent, SplineCursor& cursor, SplineSample& out) const;
    Vector3 EvaluatePosition(double percent) const { return Evaluate(percent).position; }
    /// Unit direction of travel at the fraction.
    Vector3 EvaluateDirection(double percent) const { return Evaluate(percent).forward; }
    /// World length in metres between two fractions (whole path by default).
    double CalculateLength(double from = 0.0, double to = 1.0) const {
        EnsureBuilt();
        return std::fabs(std::clamp(to, 0.0, 1.0) - std::clamp(from, 0.0, 1.0)) * _cumulative.back();
    }
    /// The fraction reached from `start` after travelling `distance` metres (negative goes
    /// back), clamped to 0..1.
    double Travel(double start, double distance) const;
    /// The fraction of the point of the path nearest to a world point.
    double Project(Vector3 worldPoint) const;

    /// Changes with every rebuild (followers can tell the path changed); no two builds of
    /// any paths share a number.
    int buildVersion() const {
        EnsureBuilt();
        return _version;
    }
    /// The version as of the last look at the path (any call above that reads the path):
    /// right after one, the same as buildVersion() without looking again.
    int lastBuildVersion() const { return _version; }

    /// Brings the length table up to date: rebuilt after SetPoint(s), a change of the number
    /// of points or of the sample rate, or a move of a local path's object. Every evaluation
    /// does this itself; a caller that then uses the *Looked calls does it once.
    void EnsureBuilt() const {
        // World-space points do not move with the object: nothing to compare but the edits.
        if (!_dirty && _builtInWorld && sampleRate == _builtRate && points.size() == _builtPoints &&
            (space == SplineSpace::World || !gameObject()))
            return;
        RebuildIfStale();
    }

private:
    void RebuildIfStale() const;
    /// The interval of the length table holding a distance, the search started at `hint`.
    int FindInterval(double distance, int hint) const;
    /// Fills a cursor for the interval holding a distance.
    void Enter(SplineCursor& cursor, double distance) const;
    /// The curve parameter within the cursor's segment at a distance in its interval.
    float ParamAt(const SplineCursor& cursor, double distance) const;
    Matrix4x4 StoredToWorld() const;
    /// Segment and parameter for a distance along the table (the interval searched from
    /// `hint`, which is set to the one found).
    void Locate(double distance, int& segment, float& t, int& hint) const;
    SplineSample SampleAt(int segment, float t, const Matrix4x4& m) const;
    /// A sample's direction of travel, up, size and colour at t along the segment from a to b
    /// (its position already set).
    /// True when the direction and up are the segment's fixed ones (see _turns).
    bool FinishSample(int segment, float t, const Matrix4x4& m, const SplinePoint& a, const SplinePoint& b,
                      SplineSample& out) const;
    /// The direction of travel and up of segment s worked out in full (see _turns).
    void TurnAt(int segment, float t, const Matrix4x4& m, SplineSample& out) const;

    /// Per segment of a Linear path, its direction of travel and up, made with the table:
    /// along a straight segment with one normal at both ends neither changes with t, so a
    /// sample is a lerp. `fixed` is false where they do change (different normals, or a
    /// segment of no length) and are worked out per sample.
    struct SegmentTurn {
        Vector3 forward, up;
        bool fixed = false;
    };
    mutable std::vector<SegmentTurn> _turns;
    mutable SplineType _builtType = SplineType::CatmullRom;

    // Length table in world space: sample k of segment s at t = k / sampleRate.
    mutable std::vector<double> _cumulative;
    mutable Matrix4x4 _builtMatrix;
    /// The table was built from world-space points (no transform to compare against).
    mutable bool _builtInWorld = false;
    mutable bool _dirty = true;
    mutable int _version = 0;
    mutable int _builtRate = 0;
    /// 1 / the built rate when that is exact (a power of two: the usual 16), else 0.
    mutable double _rateScale = 0.0;
    mutable size_t _builtPoints = 0;
};

} // namespace engine
