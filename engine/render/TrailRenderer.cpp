/*
 * Records where an object has been and draws that path as a fading strip. Simulate drops expired
 * points, adds the current position and stores the time; Collect uses that stored time to turn
 * each point's age into width and colour, then hands the strip to AddStrip.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Strip.h"

namespace engine {

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    _points.clear();
}

// Leaves _hadPoints set, so an autodestruct trail that is no longer emitting is destroyed at the
// next Simulate.
void TrailRenderer::Clear() {
    _points.clear();
}

Vector3 TrailRenderer::GetPosition(int index) const {
    return index >= 0 && index < int(_points.size()) ? _points[size_t(index)].position : Vector3::zero();
}

void TrailRenderer::Simulate(float now) {
    _now = now;
    // Points are appended in time order, so checking the front is enough.
    while (!_points.empty() && now - _points.front().time >= time)
        _points.pop_front();
    if (emitting) {
        Vector3 head = transform()->position();
        if (_points.empty() ||
            (head - _points.back().position).sqrMagnitude() >= minVertexDistance * minVertexDistance)
            _points.push_back({head, now});
    }
    if (!_points.empty())
        _hadPoints = true;
    else if (autodestruct && _hadPoints)
        Object::Destroy(gameObject());
}

void TrailRenderer::Collect(DrawContext& ctx) {
    // Oldest first; the live head follows the object while emitting.
    std::vector<StripPoint> pts;
    pts.reserve(_points.size() + 1);
    auto add = [&](Vector3 p, float born) {
        // With time 5, a point born 2 seconds ago has age 0.4; widths 1 to 0 then give it 0.6.
        float age = time > 0 ? (_now - born) / time : 1.0f;
        age = Mathf::Clamp01(age);
        pts.push_back({p, (startWidth + (endWidth - startWidth) * age) * widthMultiplier,
                       Color::Lerp(startColor, endColor, age), age});
    };
    for (const Point& p : _points)
        add(p.position, p.time);
    // Skips the live head when it practically coincides with the last point, since a segment
    // without length has no direction.
    if (emitting && !_points.empty() &&
        (transform()->position() - _points.back().position).sqrMagnitude() > 1e-8f)
        add(transform()->position(), _now);
    if (AddStrip(ctx, pts, false, nullptr, sortingOrder)) MarkVisible(ctx.frame);
}

} // namespace engine
