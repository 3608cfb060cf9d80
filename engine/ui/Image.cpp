/*
 * Turns an image's rectangle, sprite and fill settings into textured triangles, and works out the
 * sprite's size in canvas units. PopulateMesh picks the texture, may shrink the rectangle to the
 * sprite's aspect, then branches on the image type. A branch that returns has added its own
 * geometry (or wants none), while one that breaks falls through to a single stretched quad at the
 * end. Radial fills go through AddRadial, which builds a triangle fan with the help of ExitPoint
 * and UvAt.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

/// Maps a point of rect r to texture coordinates spanning uvMin..uvMax over r.
Vector2 UvAt(Vector2 p, const Rect& r, Vector2 uvMin, Vector2 uvMax) {
    // A rectangle without width or height maps to uvMin on that axis instead of dividing by zero.
    float tx = r.width != 0.0f ? (p.x - r.x) / r.width : 0.0f;
    float ty = r.height != 0.0f ? (p.y - r.y) / r.height : 0.0f;
    return {uvMin.x + (uvMax.x - uvMin.x) * tx, uvMin.y + (uvMax.y - uvMin.y) * ty};
}

/// Where a ray from c (inside or on r) in direction d leaves the rectangle.
Vector2 ExitPoint(const Rect& r, Vector2 c, Vector2 d) {
    // Each side the ray heads for gives a distance, and the nearest one is the exit. From (0.5,
    // 0.5) towards (1, 0.5) in a unit square the distances are 0.5 and 1, so the ray leaves at (1,
    // 0.75). Near-zero components are skipped, as they would divide by almost nothing.
    float t = 1e30f;
    if (d.x > 1e-7f) t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -1e-7f) t = std::min(t, (r.xMin() - c.x) / d.x);
    if (d.y > 1e-7f) t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -1e-7f) t = std::min(t, (r.yMin() - c.y) / d.y);
    // No side lies ahead when the direction is zero, so the ray stays at c.
    if (t > 1e29f) t = 0.0f;
    return c + d * t;
}

/// The part of r swept by a ray turning about c from startDeg by sweepDeg (negative =
/// clockwise), as a triangle fan. Angles are measured in the rectangle's normalised space
/// (as if it were square), so that half a quarter sweep reaches the diagonal.
void AddRadial(UiMesh& mesh, const Rect& rect, Vector2 centre, float startDeg, float sweepDeg, Vector2 uvMin,
               Vector2 uvMax, Color color) {
    // All angles and exits are worked out in the unit square; place() maps the points back to the
    // real rectangle, and UvAt reads texture coordinates from the unit points directly.
    const Rect r(0, 0, 1, 1);
    Vector2 c(rect.width != 0.0f ? (centre.x - rect.x) / rect.width : 0.5f,
              rect.height != 0.0f ? (centre.y - rect.y) / rect.height : 0.5f);
    auto place = [&](Vector2 n) { return Vector2(rect.x + n.x * rect.width, rect.y + n.y * rect.height); };
    if (std::fabs(sweepDeg) < 1e-4f) return;
    auto dir = [](float deg) {
        float a = deg * Mathf::Deg2Rad;
        return Vector2(std::cos(a), std::sin(a));
    };
    // Boundary points: the start and end rays' exits, and the corners swept over between.
    struct Pt {
        float along;
        Vector2 p;
    };
    std::vector<Pt> pts;
    pts.push_back({0.0f, ExitPoint(r, c, dir(startDeg))});
    const Vector2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    float span = std::fabs(sweepDeg);
    for (Vector2 k : corners) {
        Vector2 v = k - c;
        // A corner that is the centre itself, as in a Radial90 fill, has no direction to measure.
        if (v.sqrMagnitude() < 1e-8f) continue;
        float ang = std::atan2(v.y, v.x) * Mathf::Rad2Deg;
        float along = sweepDeg > 0 ? ang - startDeg : startDeg - ang;
        // Wraps the angle into 0..360. With a clockwise sweep from -90 degrees, a corner at 45
        // gives -135, which becomes 225: the distance turned before the ray reaches it.
        along = std::fmod(std::fmod(along, 360.0f) + 360.0f, 360.0f);
        // Corners lying on the start or end ray are left out, since the exit points already stand
        // there and a copy would add an empty triangle.
        if (along > 1e-3f && along < span - 1e-3f) pts.push_back({along, k});
    }
    pts.push_back({span, ExitPoint(r, c, dir(startDeg + sweepDeg))});
    std::sort(pts.begin(), pts.end(), [](const Pt& a, const Pt& b) { return a.along < b.along; });
    UiVertex hub{place(c), UvAt(c, r, uvMin, uvMax), color};
    // Neighbouring points form one triangle each with the hub, so the points must be sorted by
    // angle first.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        UiVertex a{place(pts[i].p), UvAt(pts[i].p, r, uvMin, uvMax), color};
        UiVertex b{place(pts[i + 1].p), UvAt(pts[i + 1].p, r, uvMin, uvMax), color};
        mesh.AddTriangle(hub, a, b);
    }
}

} // namespace

// Sprite pixels per canvas unit, by which borders and tiles are divided. A sprite of 200 with a
// reference of 100 and a multiplier of 1 gives 2, so a 20 pixel border is drawn 10 units wide. A
// reference or multiplier that isn't positive falls back to 100 or 1.
float Image::PixelsPerUnit(const UiMeshContext& context) const {
    const auto& s = activeSprite();
    float spritePpu = s ? s->pixelsPerUnit() : 100.0f;
    float ref = context.referencePixelsPerUnit > 0.0f ? context.referencePixelsPerUnit : 100.0f;
    float m = pixelsPerUnitMultiplier > 0.0f ? pixelsPerUnitMultiplier : 1.0f;
    return spritePpu / ref * m;
}

// A sprite 64 pixels wide at 200 pixels per unit, on a canvas with a reference of 100, prefers 32
// units. pixelsPerUnitMultiplier plays no part here.
float Image::preferredWidth() const {
    const auto& s = activeSprite();
    if (!s) return 0.0f;
    Canvas* c = canvas();
    float ref = c ? c->referencePixelsPerUnit() : 100.0f;
    return s->rect().width * ref / s->pixelsPerUnit();
}

float Image::preferredHeight() const {
    const auto& s = activeSprite();
    if (!s) return 0.0f;
    Canvas* c = canvas();
    float ref = c ? c->referencePixelsPerUnit() : 100.0f;
    return s->rect().height * ref / s->pixelsPerUnit();
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !activeSprite()) return;
    // The anchors stay; the size along each axis becomes the sprite's.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferredWidth());
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferredHeight());
}

void Image::PopulateMesh(UiMesh& mesh, const UiMeshContext& ctx) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const auto& s = activeSprite();
    // Without a sprite the white texture leaves the colour alone to decide what is seen.
    mesh.texture = s ? s->texture() : Texture::White();
    Vector2 uvMin = s ? s->uvMin() : Vector2(0, 0);
    Vector2 uvMax = s ? s->uvMax() : Vector2(1, 1);
    Rect r = rt->rect();
    Color col = ctx.color;

    if (s && preserveAspect && (type == ImageType::Simple || type == ImageType::Filled) &&
        s->rect().height > 0 && r.height != 0.0f) {
        // Fit the sprite's aspect inside the rectangle, the spare room split by the pivot.
        float spriteRatio = s->rect().width / s->rect().height;
        float rectRatio = r.width / r.height;
        Vector2 pivot = rt->pivot();
        // The rectangle is too wide for the sprite: a square sprite in 200 by 100 gets a width of
        // 100, and a pivot of 0.5 moves it 50 to the right. Otherwise the height is cut in the
        // same way.
        if (rectRatio > spriteRatio) {
            float w = r.height * spriteRatio;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        } else {
            float h = r.width / spriteRatio;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        }
    }

    switch (type) {
    case ImageType::Sliced: {
        // Without a border there is nothing to keep fixed, so the sprite is stretched as in
        // Simple.
        if (!s || !s->hasBorder()) break;
        float ppu = PixelsPerUnit(ctx);
        Vector4 b = s->border();
        float left = b.x / ppu, bottom = b.y / ppu, right = b.z / ppu, top = b.w / ppu;
        // Borders wider than the rectangle shrink in proportion.
        float sx = left + right, sy = bottom + top;
        // With borders of 30 and 10 in a width of 20, k is 0.5 and they become 15 and 5. The
        // middle column then has no width and is skipped below.
        if (sx > std::fabs(r.width) && sx > 0.0f) {
            float k = std::fabs(r.width) / sx;
            left *= k;
            right *= k;
        }
        if (sy > std::fabs(r.height) && sy > 0.0f) {
            float k = std::fabs(r.height) / sy;
            bottom *= k;
            top *= k;
        }
        const Rect& sr = s->rect();
        float tw = float(s->texture()->width()), th = float(s->texture()->height());
        // Four cuts per axis bound the nine pieces; xs and ys are in canvas units, us and vs in
        // texture coordinates.
        float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
        float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
        // These use the border in texture pixels, untouched by the shrinking above, so a squeezed
        // corner still shows its whole picture.
        float us[4] = {sr.x / tw, (sr.x + b.x) / tw, (sr.xMax() - b.z) / tw, sr.xMax() / tw};
        float vs[4] = {sr.y / th, (sr.y + b.y) / th, (sr.yMax() - b.w) / th, sr.yMax() / th};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                if (x == 1 && y == 1 && !fillCenter) continue;
                Rect piece = Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]);
                if (piece.width <= 0.0f || piece.height <= 0.0f) continue;
                mesh.AddQuad(piece, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, col);
            }
        return;
    }
    case ImageType::Tiled: {
        if (!s || r.width <= 0.0f || r.height <= 0.0f) break;
        float ppu = PixelsPerUnit(ctx);
        float tileW = s->rect().width / ppu, tileH = s->rect().height / ppu;
        if (tileW <= 0.0f || tileH <= 0.0f) break;
        // Rounded up so that a partial tile covers the rest: a width of 250 with tiles of 100
        // gives 3 columns, the last 50 wide and showing half the tile.
        int nx = int(std::ceil(r.width / tileW)), ny = int(std::ceil(r.height / tileH));
        // Multiplied as doubles because the product of two large ints could overflow.
        if (double(nx) * double(ny) > 16384.0) break; // absurdly small tiles: stretch instead
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x) {
                float x0 = r.x + float(x) * tileW, y0 = r.y + float(y) * tileH;
                float x1 = std::min(x0 + tileW, r.xMax()), y1 = std::min(y0 + tileH, r.yMax());
                // The last row and column show the part of the tile that fits.
                Vector2 tmax(uvMin.x + (uvMax.x - uvMin.x) * (x1 - x0) / tileW,
                             uvMin.y + (uvMax.y - uvMin.y) * (y1 - y0) / tileH);
                mesh.AddQuad(Rect::MinMaxRect(x0, y0, x1, y1), uvMin, tmax, col);
            }
        return;
    }
    case ImageType::Filled: {
        float f = Mathf::Clamp01(fillAmount);
        // An empty fill adds no triangles at all.
        if (f <= 0.0f) return;
        switch (fillMethod) {
        case FillMethod::Horizontal: {
            Rect part = r;
            Vector2 a = uvMin, b = uvMax;
            part.width = r.width * f;
            // Filling from the right keeps the right edge in place. At 0.25 of a width of 200 the
            // quad is the last 50 units and shows the last quarter of the sprite, so the picture
            // is uncovered rather than squeezed. Any other origin value fills from the left.
            if (fillOrigin == int(OriginHorizontal::Right)) {
                part.x = r.xMax() - part.width;
                a.x = uvMax.x - (uvMax.x - uvMin.x) * f;
            } else {
                b.x = uvMin.x + (uvMax.x - uvMin.x) * f;
            }
            mesh.AddQuad(part, a, b, col);
            return;
        }
        case FillMethod::Vertical: {
            Rect part = r;
            Vector2 a = uvMin, b = uvMax;
            part.height = r.height * f;
            // Same scheme as the horizontal fill, with the top edge kept in place.
            if (fillOrigin == int(OriginVertical::Top)) {
                part.y = r.yMax() - part.height;
                a.y = uvMax.y - (uvMax.y - uvMin.y) * f;
            } else {
                b.y = uvMin.y + (uvMax.y - uvMin.y) * f;
            }
            mesh.AddQuad(part, a, b, col);
            return;
        }
        case FillMethod::Radial90: {
            // Centre at the origin corner; the quarter spans the diagonal's ±45°.
            static const float kDiagonal[4] = {45.0f, -45.0f, -135.0f, 135.0f};
            // fillOrigin is a plain int, so it is clamped before it indexes the table.
            int o = std::clamp(fillOrigin, 0, 3);
            Vector2 c = o == 0   ? r.min()
                        : o == 1 ? Vector2(r.xMin(), r.yMax())
                        : o == 2 ? r.max()
                                 : Vector2(r.xMax(), r.yMin());
            // For the bottom left origin a clockwise fill starts at 90 degrees, along the left
            // edge, and turns down to 0; a counter-clockwise one starts at 0 and turns up to 90.
            float start = fillClockwise ? kDiagonal[o] + 45.0f : kDiagonal[o] - 45.0f;
            AddRadial(mesh, r, c, start, (fillClockwise ? -90.0f : 90.0f) * f, uvMin, uvMax, col);
            return;
        }
        case FillMethod::Radial180: {
            // Centre at the middle of the origin edge; the half spans the inward normal's ±90°.
            static const float kNormal[4] = {90.0f, 0.0f, -90.0f, 180.0f};
            int o = std::clamp(fillOrigin, 0, 3);
            Vector2 mid = r.center();
            Vector2 c = o == 0   ? Vector2(mid.x, r.yMin())
                        : o == 1 ? Vector2(r.xMin(), mid.y)
                        : o == 2 ? Vector2(mid.x, r.yMax())
                                 : Vector2(r.xMax(), mid.y);
            // For the bottom origin a clockwise fill starts at 180 degrees, pointing left, and
            // passes over the top towards 0.
            float start = fillClockwise ? kNormal[o] + 90.0f : kNormal[o] - 90.0f;
            AddRadial(mesh, r, c, start, (fillClockwise ? -180.0f : 180.0f) * f, uvMin, uvMax, col);
            return;
        }
        case FillMethod::Radial360:
        default: {
            // A full turn covers the whole rectangle, so the plain quad below replaces the fan.
            if (f >= 1.0f) break;
            static const float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
            int o = std::clamp(fillOrigin, 0, 3);
            // From the bottom, clockwise at 0.25, the ray turns from -90 to -180 degrees and
            // covers the bottom left quarter.
            AddRadial(mesh, r, r.center(), kStart[o], (fillClockwise ? -360.0f : 360.0f) * f, uvMin, uvMax,
                      col);
            return;
        }
        }
        break;
    }
    case ImageType::Simple:
    default:
        break;
    }
    // Reached by Simple images, a full Radial360 fill, and Sliced or Tiled images that cannot be
    // cut up.
    mesh.AddQuad(r, uvMin, uvMax, col);
}

} // namespace engine
