// TrailRenderer: a strip left behind a moving object. While emitting, the object's position
// is recorded every frame (once it moved minVertexDistance); points older than `time`
// seconds fade out and are removed. Width and colour run from the head to the tail.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

#include <deque>

namespace engine {

class TrailRenderer : public Renderer {
public:
    /// Seconds a point lives.
    float time = 5.0f;
    /// World units at the head (newest) and the tail (oldest).
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    /// Metres the object moves before a new point is added.
    float minVertexDistance = 0.1f;
    /// Adds points while on; existing points keep ageing when off.
    bool emitting = true;
    /// Destroys the object when the trail has no points left (after it had some).
    bool autodestruct = false;

    /// Removes every point.
    void Clear();
    int positionCount() const { return int(_points.size()); }
    Vector3 GetPosition(int index) const;

    /// Records the head; called once per frame by the renderer's update.
    void Simulate(float now);
    void Collect(DrawContext& ctx) override;
    bool simulates() const override { return true; }

protected:
    void OnEnable() override;

private:
    struct Point {
        Vector3 position;
        float time;
    };
    std::deque<Point> _points;
    float _now = 0.0f;
    bool _hadPoints = false;
};

} // namespace engine
