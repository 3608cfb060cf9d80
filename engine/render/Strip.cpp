/*
 * Builds a ribbon of triangles that faces the camera from a list of points. A first pass finds the
 * bounds and whether blending is needed, a second writes two vertices per point, and a third joins
 * neighbouring pairs with two triangles each. The whole ribbon becomes one dynamic draw.
 */
#include "engine/render/Strip.h"

#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

bool AddStrip(DrawContext& ctx, const std::vector<StripPoint>& pts, bool loop, Texture* texture,
              int sortingOrder) {
    size_t n = pts.size();
    if (n < 2) return false;
    Vector3 lo = pts[0].position, hi = pts[0].position;
    float maxW = 0.0f;
    bool translucent = false;
    for (const StripPoint& p : pts) {
        lo = Vector3::Min(lo, p.position);
        hi = Vector3::Max(hi, p.position);
        maxW = std::max(maxW, p.width);
        translucent |= p.color.a < 0.999f;
    }
    Vector3 center = (lo + hi) * 0.5f;
    // Half the box diagonal reaches the points; the largest width is added because the strip's
    // edges lie beside them.
    float radius = (hi - lo).magnitude() * 0.5f + maxW;
    if (!ctx.Visible(center, radius)) return false;

    int first = int(ctx.indices.size());
    uint32_t base = ctx.BeginDynamic();
    // A loop writes its first point again as an extra pair, so the closing segment ends at u = 1
    // instead of running back to that point's own u. Four points give five pairs and four
    // segments.
    size_t count = loop ? n + 1 : n;
    for (size_t k = 0; k < count; ++k) {
        size_t i = k % n;
        const StripPoint& p = pts[i];
        // The tangent from the neighbours; the strip's side is across it and the view ray,
        // so the strip always shows its face to the camera.
        Vector3 prev = (k == 0) ? (loop ? pts[n - 1].position : p.position) : pts[(k - 1) % n].position;
        Vector3 next =
            (k + 1 >= count) ? (loop ? pts[1 % n].position : p.position) : pts[(k + 1) % n].position;
        Vector3 tangent = (next - prev).normalized();
        // Orthographic view rays are parallel, so one direction serves every point.
        Vector3 toCamera = ctx.orthographic ? -ctx.cameraForward : (ctx.cameraPosition - p.position);
        Vector3 side = Vector3::Cross(tangent, toCamera).normalized() * (p.width * 0.5f);
        float u = loop && k == n ? 1.0f : p.u;
        ctx.AddVertex(p.position - side, {u, 0.0f}, p.color);
        ctx.AddVertex(p.position + side, {u, 1.0f}, p.color);
    }
    for (size_t k = 0; k + 1 < count; ++k) {
        // Pair k holds vertices base + 2k and base + 2k + 1, so segment 1 joins vertices 2 and 3
        // to 4 and 5.
        uint32_t a = base + uint32_t(k * 2);
        ctx.AddTriangle(a, a + 1, a + 3);
        ctx.AddTriangle(a, a + 3, a + 2);
    }
    DrawItem& d = ctx.AddDynamic(first, texture, translucent ? RenderMode::Transparent : RenderMode::Opaque,
                                 center, radius);
    d.sortingOrder = sortingOrder;
    return true;
}

} // namespace engine
