// The triangles images and texts draw: fill amounts cover the right share and side of the
// rectangle, 9-slice corners keep their size, preserved aspect fits inside, rich-text tags
// are not drawn, truncation and best fit respect the rectangle.
#include "tests/engine/ui/UiTest.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"

#include <algorithm>

using namespace engine;

namespace {

/// Whether a local point lies inside one of the mesh's triangles.
bool Covers(const UiMesh& m, Vector2 p) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                c = m.vertices[m.indices[i + 2]].position;
        auto side = [&](Vector2 u, Vector2 v) {
            return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
        };
        float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

class GraphicMeshTest : public uitest::UiTest {
protected:
    UiMesh Populate(const Graphic& g) {
        UiMesh m;
        UiMeshContext ctx;
        g.PopulateMesh(m, ctx);
        return m;
    }
};

TEST_F(GraphicMeshTest, FilledImagesCoverTheirShare) {
    // A 200 × 100 image centred on its pivot: local x -100..100, y -50..50.
    struct Case {
        const char* what;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float areaShare;
        Vector2 inside, outside;
    } cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {-80, 0}, {-40, 0}},
        {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.25f, 0.25f, {80, 0}, {40, 0}},
        {"vertical from the bottom", FillMethod::Vertical, 0, true, 0.5f, 0.5f, {0, -20}, {0, 20}},
        {"vertical from the top", FillMethod::Vertical, 1, true, 0.3f, 0.3f, {0, 40}, {0, -10}},
        // Radial 360 from the bottom, clockwise: a quarter covers the lower-left quadrant.
        {"radial 360 quarter", FillMethod::Radial360, 0, true, 0.25f, 0.25f, {-50, -25}, {50, -25}},
        {"radial 360 anticlockwise", FillMethod::Radial360, 0, false, 0.25f, 0.25f, {50, -25}, {-50, -25}},
        {"radial 360 full", FillMethod::Radial360, 0, true, 1.0f, 1.0f, {90, 45}, {0, 60}},
        // Radial 180 about the bottom edge's middle: half sweeps over the left half.
        {"radial 180 half", FillMethod::Radial180, 0, true, 0.5f, 0.5f, {-50, 0}, {50, 0}},
        // Radial 90 about the lower-left corner, clockwise from the left edge: the part above
        // the diagonal (a triangle, half the area; angles are measured across the rectangle
        // as if it were square).
        {"radial 90 half", FillMethod::Radial90, 0, true, 0.5f, 0.5f, {-90, 40}, {90, -40}},
        {"nothing at zero", FillMethod::Horizontal, 0, true, 0.0f, 0.0f, {-1000, 0}, {0, 0}},
        {"amount above 1 is full", FillMethod::Vertical, 0, true, 3.0f, 1.0f, {0, 45}, {0, 60}},
    };
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage("fill", canvas->transform(), {0, 0}, {200, 100});
    img->type = ImageType::Filled;
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->fillAmount = c.amount;
        UiMesh m = Populate(*img);
        EXPECT_NEAR(m.Area(), c.areaShare * 200 * 100, 1.0f) << c.what;
        if (c.areaShare > 0) {
            EXPECT_TRUE(Covers(m, c.inside)) << c.what;
        }
        EXPECT_FALSE(Covers(m, c.outside)) << c.what;
    }
}

TEST_F(GraphicMeshTest, SlicedCornersKeepTheirSizeAndSimpleSpritesKeepAspect) {
    // A 40 × 40 sprite with a 10-pixel border, on a 300 × 100 sliced image.
    auto sprite = Sprite::Create(Texture::Filled(40, 40, Color::white()), Rect(0, 0, 40, 40), {0.5f, 0.5f},
                                 100.0f, Vector4(10, 10, 10, 10));
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage("panel", canvas->transform(), {0, 0}, {300, 100});
    img->sprite = sprite;
    img->type = ImageType::Sliced;
    UiMesh m = Populate(*img);
    ASSERT_EQ(m.indices.size(), 9u * 6u);
    // The first quad is the lower-left corner: 10 × 10 units, texture 0..0.25.
    EXPECT_EQ(m.vertices[0].position, Vector2(-150, -50));
    EXPECT_EQ(m.vertices[2].position, Vector2(-140, -40));
    EXPECT_EQ(m.vertices[2].uv, Vector2(0.25f, 0.25f));
    EXPECT_NEAR(m.Area(), 300 * 100, 0.01f);
    img->fillCenter = false;
    EXPECT_NEAR(Populate(*img).Area(), 300 * 100 - 280 * 80, 0.01f);

    // Preserving aspect: a square sprite fits as a 100 × 100 square in the middle.
    img->type = ImageType::Simple;
    img->preserveAspect = true;
    m = Populate(*img);
    EXPECT_NEAR(m.Area(), 100 * 100, 0.01f);
    EXPECT_TRUE(Covers(m, {0, 0}));
    EXPECT_FALSE(Covers(m, {-60, 0}));

    // Native size: the sprite's pixels at the reference 100 pixels per unit.
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->sizeDelta(), Vector2(40, 40));
}

TEST_F(GraphicMeshTest, RichTextTagsAreNotDrawnAndColourTheirGlyphs) {
    Canvas* canvas = MakeCanvas();
    auto* rt = MakeRect("label", canvas->transform(), {0, 0}, {800, 100});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->fontSize = 40;
    text->color = Color::white();
    text->text = "<b><color=#22a7f0>Game Log : </color></b>ok";
    if (!text->font()) GTEST_SKIP() << "DejaVu Sans is not installed";
    UiMesh m = Populate(*text);
    // "GameLog:" and "ok": 10 visible glyphs (spaces draw nothing).
    ASSERT_EQ(m.indices.size(), 10u * 6u);
    Color blue = Color::FromBytes(0x22, 0xa7, 0xf0);
    EXPECT_EQ(m.vertices[0].color, blue);
    EXPECT_EQ(m.vertices.back().color, Color::white());
    text->supportRichText = false;
    EXPECT_GT(Populate(*text).indices.size(), 10u * 6u);
}

TEST_F(GraphicMeshTest, TextStaysInsideItsRectangle) {
    Canvas* canvas = MakeCanvas();
    auto* rt = MakeRect("label", canvas->transform(), {0, 0}, {300, 60});
    auto* text = rt->gameObject()->AddComponent<Text>();
    if (!text->font()) GTEST_SKIP() << "DejaVu Sans is not installed";
    text->text = "one two three four five six seven eight nine ten";
    text->fontSize = 30; // three lines at 300 units: one more than 60 units hold
    auto bounds = [](const UiMesh& m) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const UiVertex& v : m.vertices) {
            x0 = std::min(x0, v.position.x);
            y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x);
            y1 = std::max(y1, v.position.y);
        }
        return Rect::MinMaxRect(x0, y0, x1, y1);
    };
    auto expectInside = [&](const UiMesh& m, const char* what) {
        Rect r = bounds(m);
        EXPECT_GE(r.xMin(), -150.5f) << what;
        EXPECT_LE(r.xMax(), 150.5f) << what;
        EXPECT_GE(r.yMin(), -30.5f) << what;
        EXPECT_LE(r.yMax(), 30.5f) << what;
    };
    // Wrapped at 300 and cut to the lines that fit 60 units of height.
    UiMesh truncated = Populate(*text);
    expectInside(truncated, "truncated");
    text->verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_GT(Populate(*text).indices.size(), truncated.indices.size());

    // Best fit: the largest size with every word shown.
    text->verticalOverflow = VerticalWrapMode::Truncate;
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 4;
    text->resizeTextMaxSize = 80;
    int fit = text->effectiveFontSize();
    EXPECT_LT(fit, 30);
    EXPECT_GE(fit, 20);
    UiMesh fitted = Populate(*text);
    EXPECT_EQ(fitted.indices.size(), size_t(39) * 6u); // every letter of the ten words
    expectInside(fitted, "best fit");
    text->text = "OK";
    EXPECT_GT(text->effectiveFontSize(), fit); // a short word grows to the rectangle's height
    expectInside(Populate(*text), "best fit, short");
}

} // namespace
