/*
 * Turns a string into glyph quads and measures it, leaving line breaking and glyph placement to
 * Font::Layout. The effective size is settled first, by a cached search when best fit is on, and
 * both the measuring methods and PopulateMesh build their settings from it. Measuring uses a fixed
 * atlas resolution, while drawing picks one from the canvas scale.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Measuring uses one atlas resolution for every size, so that a best-fit search does not make
// an atlas per size tried; glyph metrics scale linearly.
constexpr int kMeasureAtlas = 32;
} // namespace

std::shared_ptr<Font> Text::font() const {
    return Font::Default(fontStyle);
}

int Text::effectiveFontSize() const {
    if (!resizeTextForBestFit) return fontSize;
    auto f = font();
    RectTransform* rt = rectTransform();
    if (!f || !rt) return fontSize;
    Rect r = rt->rect();
    // The lower bound is at least 1 and never above resizeTextMaxSize unless that is below 1; with
    // bounds given as 40 and 10, both become 10 and one size is tried.
    int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize));
    int hi = std::max(lo, resizeTextMaxSize);
    // Folds further layout inputs into one number to compare with the last search; a new field
    // that affects the layout has to be added here, or the old size would be returned.
    int key = lo * 7919 + hi * 31 + int(alignment) * 3 + int(horizontalOverflow) +
              (supportRichText ? 1 << 20 : 0) + int(lineSpacing * 1000.0f) * 104729;
    if (_fitText == text && _fitW == r.width && _fitH == r.height && _fitKey == key) return _fitSize;
    auto fits = [&](int size) {
        TextSettings st;
        st.fontSize = float(size);
        st.box = Rect(0, 0, r.width, r.height);
        st.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
        st.lineSpacing = lineSpacing;
        st.richText = supportRichText;
        st.atlasPixelSize = kMeasureAtlas;
        TextLayout l = f->Layout(text, st);
        // The width is tested even when lines overflow, so a long unwrapped line also lowers the
        // size. The 0.01 absorbs float rounding.
        return l.size.y <= r.height + 0.01f && (l.size.x <= r.width + 0.01f);
    };
    // The largest size that fits; the smallest bound when none does.
    int best = lo;
    // Binary search that relies on larger sizes needing more room. For 10..40 where 27 is the
    // largest that fits, it tries 25, 33, 29, 27 and 28, and best stays at 27.
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (fits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    _fitText = text;
    _fitW = r.width;
    _fitH = r.height;
    _fitKey = key;
    _fitSize = best;
    return best;
}

float Text::preferredWidth() const {
    auto f = font();
    if (!f) return 0.0f;
    TextSettings st;
    st.fontSize = float(effectiveFontSize());
    st.wrap = false;
    st.lineSpacing = lineSpacing;
    st.richText = supportRichText;
    st.atlasPixelSize = kMeasureAtlas;
    return f->Layout(text, st).size.x;
}

float Text::preferredHeight() const {
    auto f = font();
    RectTransform* rt = rectTransform();
    if (!f) return 0.0f;
    TextSettings st;
    st.fontSize = float(effectiveFontSize());
    // Without a RectTransform there is no width to wrap at, so the text is measured unwrapped.
    st.wrap = horizontalOverflow == HorizontalWrapMode::Wrap && rt;
    if (rt) st.box = Rect(0, 0, rt->rect().width, 0);
    st.lineSpacing = lineSpacing;
    st.richText = supportRichText;
    st.atlasPixelSize = kMeasureAtlas;
    return f->Layout(text, st).size.y;
}

void Text::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    float w = preferredWidth();
    // The width is set first because preferredHeight wraps at the rectangle's current width.
    // Rounding up, say 83.2 to 84, keeps the rectangle from being narrower than the measured text.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, std::ceil(w));
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, std::ceil(preferredHeight()));
}

void Text::PopulateMesh(UiMesh& mesh, const UiMeshContext& ctx) const {
    RectTransform* rt = rectTransform();
    auto f = font();
    if (!rt || !f || text.empty()) return;
    Rect r = rt->rect();
    int size = effectiveFontSize();
    if (size <= 0) return;
    TextSettings st;
    st.fontSize = float(size);
    st.box = r;
    st.alignment = alignment;
    st.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    st.lineSpacing = lineSpacing;
    st.richText = supportRichText;
    st.color = ctx.color;
    // Glyphs rasterised at the size they cover on screen stay sharp.
    st.atlasPixelSize = std::clamp(int(std::lround(float(size) * ctx.pixelScale)), 4, 512);
    TextLayout layout = f->Layout(text, st);
    mesh.texture = layout.atlas;
    // The same atlas size as in the layout; its metrics are in atlas pixels, so size / pixelSize
    // brings them to canvas units. A descent of -6 in a 28 pixel atlas is -3 at size 14.
    FontAtlas& atlas = f->Atlas(st.atlasPixelSize);
    float descent = atlas.descent() * float(size) / float(atlas.pixelSize());
    float ascent = atlas.ascent() * float(size) / float(atlas.pixelSize());
    for (const TextLine& line : layout.lines) {
        if (verticalOverflow == VerticalWrapMode::Truncate) {
            // A line shows only when it fits between the rectangle's top and bottom.
            const float slack = 0.5f;
            // The descent is negative with y pointing up. With yMin = -20 and a descent of -3, a
            // baseline below -17.5 drops the whole line, never part of it.
            if (line.baseline + descent < r.yMin() - slack || line.baseline + ascent > r.yMax() + slack)
                continue;
        }
        for (int i = line.firstQuad; i < line.firstQuad + line.quadCount; ++i) {
            const GlyphQuad& q = layout.quads[size_t(i)];
            mesh.AddQuad(q.position, q.uvMin, q.uvMax, q.color);
        }
    }
}

} // namespace engine
