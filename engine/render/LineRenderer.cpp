/*
 * Feeds a polyline to the draw list as a strip. The setters edit the point list, and Collect turns
 * it into strip points, passes them to AddStrip and marks the renderer visible only if that
 * returns true.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Strip.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    positions.resize(size_t(count < 0 ? 0 : count));
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index >= 0 && index < int(positions.size())) positions[size_t(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < int(positions.size()) ? positions[size_t(index)] : Vector3::zero();
}

void LineRenderer::Collect(DrawContext& ctx) {
    size_t n = positions.size();
    if (n < 2) return;
    std::vector<StripPoint> pts(n);
    Transform* t = transform();
    for (size_t i = 0; i < n; ++i) {
        // Fraction by index, not by distance: three points give 0, 0.5 and 1 however they are
        // spaced. The early return above keeps n - 1 from being zero.
        float f = float(i) / float(n - 1);
        pts[i].position = useWorldSpace ? positions[i] : t->TransformPoint(positions[i]);
        pts[i].width = (startWidth + (endWidth - startWidth) * f) * widthMultiplier;
        pts[i].color = Color::Lerp(startColor, endColor, f);
        pts[i].u = f;
    }
    if (AddStrip(ctx, pts, loop, texture.get(), sortingOrder)) MarkVisible(ctx.frame);
}

} // namespace engine
