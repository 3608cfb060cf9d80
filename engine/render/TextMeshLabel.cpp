/*
 * Draws a text label in the scene as textured quads, with an optional panel behind it. LayoutLabel
 * turns the label's fields into font settings and is shared by size() and Collect, so measuring
 * and drawing agree. Collect then maps the layout from the text plane to world space, culls it as
 * a whole, and adds up to two draw items: the panel, then the glyphs.
 */
#include "engine/render/TextMeshLabel.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"

namespace engine {

namespace {
// Glyphs are rasterised at this many pixels per em, whatever the label's world size.
constexpr int kAtlasPixels = 64;

TextLayout LayoutLabel(TextMeshLabel& label, Font& font) {
    TextSettings s;
    // Font size is in tenths of a world unit, so 10 gives an em of 1 unit. The layout therefore
    // comes out in world units, while the atlas resolution is set separately.
    s.fontSize = label.fontSize * 0.1f;
    s.atlasPixelSize = kAtlasPixels;
    s.color = label.color;
    s.alignment = label.alignment == TextAlignment::Left    ? TextAnchor::MiddleLeft
                  : label.alignment == TextAlignment::Right ? TextAnchor::MiddleRight
                                                            : TextAnchor::MiddleCenter;
    // The block is centred on the object's origin vertically; horizontally the origin is
    // the left end, the middle or the right end of each line.
    s.wrap = label.maxWidth > 0.0f;
    if (s.wrap) {
        // Shifts the wrapping box so that the origin stays at the aligned edge or middle: with
        // maxWidth 4 the box spans 0 to 4 for Left, -4 to 0 for Right and -2 to 2 for Center.
        float x = label.alignment == TextAlignment::Left    ? 0.0f
                  : label.alignment == TextAlignment::Right ? -label.maxWidth
                                                            : -label.maxWidth * 0.5f;
        s.box = Rect(x, 0, label.maxWidth, 0);
    } else {
        s.box = Rect(0, 0, 0, 0);
    }
    return font.Layout(label.text, s);
}
} // namespace

// Lays the text out afresh on each call, and leaves out the background padding. Zero when there is
// no font or no text.
Vector2 TextMeshLabel::size() {
    auto font = Font::Default(bold ? FontStyle::Bold : FontStyle::Normal);
    if (!font || text.empty()) return Vector2::zero();
    return LayoutLabel(*this, *font).size;
}

void TextMeshLabel::Collect(DrawContext& ctx) {
    if (text.empty() && backgroundColor.a <= 0.0f) return;
    auto font = Font::Default(bold ? FontStyle::Bold : FontStyle::Normal);
    if (!font) return;
    TextLayout layout = LayoutLabel(*this, *font);

    Transform* t = transform();
    Vector3 origin = t->position();
    Vector3 scale = t->lossyScale();
    // Local (x, y) in the text plane to world.
    auto toWorld = [&](float x, float y) {
        // A billboard takes its axes from the camera and only position and scale from the object,
        // so the object's rotation has no effect on it.
        if (billboard) return origin + ctx.cameraRight * (x * scale.x) + ctx.cameraUp * (y * scale.y);
        return t->TransformPoint({x, y, 0.0f});
    };
    Rect b = layout.bounds;
    // Padding counts only when the panel is visible; otherwise the culling area is the bare text.
    float pad = backgroundColor.a > 0.0f ? padding : 0.0f;
    Rect area(b.x - pad, b.y - pad, b.width + 2 * pad, b.height + 2 * pad);
    Vector3 center = toWorld(area.x + area.width * 0.5f, area.y + area.height * 0.5f);
    float radius = (toWorld(area.xMax(), area.yMax()) - toWorld(area.x, area.y)).magnitude() * 0.5f;
    if (!ctx.Visible(center, radius)) return;

    // Each quad begins its own vertex run but adds no draw item. The caller notes the first index
    // beforehand and registers one item for all the quads that follow.
    auto quad = [&](Rect r, Vector2 uv0, Vector2 uv1, Color c) {
        uint32_t v = ctx.BeginDynamic();
        ctx.AddVertex(toWorld(r.x, r.y), {uv0.x, uv0.y}, c);
        ctx.AddVertex(toWorld(r.xMax(), r.y), {uv1.x, uv0.y}, c);
        ctx.AddVertex(toWorld(r.xMax(), r.yMax()), {uv1.x, uv1.y}, c);
        ctx.AddVertex(toWorld(r.x, r.yMax()), {uv0.x, uv1.y}, c);
        ctx.AddQuad(v);
    };
    if (backgroundColor.a > 0.0f && !layout.lines.empty()) {
        int first = int(ctx.indices.size());
        quad(area, {0, 0}, {1, 1}, backgroundColor);
        DrawItem& d = ctx.AddDynamic(first, nullptr, RenderMode::Transparent, center, radius);
        d.sortingOrder = sortingOrder;
    }
    if (!layout.quads.empty()) {
        int first = int(ctx.indices.size());
        for (const GlyphQuad& g : layout.quads)
            quad(g.position, g.uvMin, g.uvMax, g.color);
        // Panel and glyphs share the same centre and radius, so their depths would not tell them
        // apart without the offset below.
        DrawItem& d = ctx.AddDynamic(first, layout.atlas.get(), RenderMode::Transparent, center, radius);
        d.sortingOrder = sortingOrder;
        // Just in front of its own background.
        d.depth -= 1e-3f;
    }
    MarkVisible(ctx.frame);
}

} // namespace engine
