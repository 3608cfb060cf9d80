/*
 * Turns a sprite into one transparent quad for each Collect call. The corners come from the
 * sprite's world size and pivot, go through the object's transform, and are tested against the
 * view before anything is written to the draw context.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"

namespace engine {

void SpriteRenderer::Collect(DrawContext& ctx) {
    if (!sprite) return;
    Vector2 size = sprite->worldSize();
    Vector2 piv = sprite->pivot();
    // Places the pivot at local (0, 0): a 2 x 1 sprite with pivot (0.5, 0) spans x -1 to 1 and y 0
    // to 1.
    float x0 = -piv.x * size.x, x1 = (1.0f - piv.x) * size.x;
    float y0 = -piv.y * size.y, y1 = (1.0f - piv.y) * size.y;
    Vector2 uv0 = sprite->uvMin(), uv1 = sprite->uvMax();
    // Flipping swaps texture coordinates only, so the quad keeps its place even when the pivot is
    // off centre.
    if (flipX) std::swap(uv0.x, uv1.x);
    if (flipY) std::swap(uv0.y, uv1.y);
    Transform* t = transform();
    Vector3 corners[4] = {t->TransformPoint({x0, y0, 0}), t->TransformPoint({x1, y0, 0}),
                          t->TransformPoint({x1, y1, 0}), t->TransformPoint({x0, y1, 0})};
    Vector3 center = (corners[0] + corners[2]) * 0.5f;
    float radius = (corners[2] - corners[0]).magnitude() * 0.5f;
    if (!ctx.Visible(center, radius)) return;
    // Taken before AddQuad, so that the draw item starts at this quad's own indices.
    int first = int(ctx.indices.size());
    uint32_t v = ctx.BeginDynamic();
    ctx.AddVertex(corners[0], {uv0.x, uv0.y}, color);
    ctx.AddVertex(corners[1], {uv1.x, uv0.y}, color);
    ctx.AddVertex(corners[2], {uv1.x, uv1.y}, color);
    ctx.AddVertex(corners[3], {uv0.x, uv1.y}, color);
    ctx.AddQuad(v);
    DrawItem& d = ctx.AddDynamic(first, sprite->texture().get(), RenderMode::Transparent, center, radius);
    d.sortingOrder = sortingOrder;
    MarkVisible(ctx.frame);
}

} // namespace engine
