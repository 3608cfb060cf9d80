// Rectangles of anchored elements on a canvas scaled from the 1080 × 1920 reference, at a
// portrait and a landscape screen; the scaler's log-space blend; the two ways of moving an
// element (anchored position, world position) staying in agreement.
#include "tests/engine/ui/UiTest.h"

#include "engine/core/TypeRegistry.h"

#include <cmath>

using namespace engine;

namespace {

struct Layout {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect portrait;  // world rectangle at 540 × 960 (scale 0.5)
    Rect landscape; // at 1280 × 720 (scale 2/3: sqrt(1280/1080 · 720/1920))
};

const float k = 2.0f / 3.0f;

const Layout kLayouts[] = {
    // A fixed-size box at the centre.
    {"centre",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {200, 100},
     {220, 455, 100, 50},
     {640 - 100 * k, 360 - 50 * k, 200 * k, 100 * k}},
    // Pinned to the bottom-left corner with a margin.
    {"bottomLeft",
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 20},
     {100, 50},
     {5, 10, 50, 25},
     {10 * k, 20 * k, 100 * k, 50 * k}},
    // Pinned to the top-right corner; negative offsets reach inwards.
    {"topRight",
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -20},
     {100, 50},
     {485, 925, 50, 25},
     {1810 * k, 1010 * k, 100 * k, 50 * k}},
    // Stretched over the whole canvas with a 20-unit inset.
    {"stretch",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-40, -40},
     {10, 10, 520, 940},
     {20 * k, 20 * k, 1880 * k, 1040 * k}},
    // A bar across the bottom, 200 units tall, lifted by 100.
    {"bottomBar",
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 100},
     {0, 200},
     {0, 50, 540, 100},
     {0, 100 * k, 1280, 200 * k}},
};

void ExpectRect(const Rect& want, const Rect& got, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

class LayoutTest : public uitest::UiTest {};

TEST_F(LayoutTest, AnchoredRectsFollowTheScreenAtTwoSizes) {
    Canvas* canvas = MakeCanvas();
    std::vector<RectTransform*> rts;
    for (const Layout& l : kLayouts) {
        auto* rt = GameObject::Create(l.name, canvas->transform())->AddComponent<RectTransform>();
        rt->SetAnchorMin(l.anchorMin);
        rt->SetAnchorMax(l.anchorMax);
        rt->SetPivot(l.pivot);
        rt->SetSizeDelta(l.sizeDelta);
        rt->SetAnchoredPosition(l.anchoredPosition);
        rts.push_back(rt);
    }
    // A child of the centre box, hanging from its bottom-right corner by its top-left.
    auto* nested = GameObject::Create("nested", rts[0])->AddComponent<RectTransform>();
    nested->SetAnchorMin({1, 0});
    nested->SetAnchorMax({1, 0});
    nested->SetPivot({0, 1});
    nested->SetSizeDelta({20, 20});
    nested->SetAnchoredPosition({5, 0});

    Step();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    for (size_t i = 0; i < rts.size(); ++i)
        ExpectRect(kLayouts[i].portrait, rts[i]->worldRect(), kLayouts[i].name);
    ExpectRect({322.5f, 445, 10, 10}, nested->worldRect(), "nested");

    Screen::SetSize(1280, 720);
    Step();
    EXPECT_NEAR(canvas->scaleFactor(), k, 1e-5f);
    for (size_t i = 0; i < rts.size(); ++i) {
        ExpectRect(kLayouts[i].landscape, rts[i]->worldRect(), kLayouts[i].name);
        // The designer's values survive the resize.
        EXPECT_EQ(rts[i]->anchoredPosition(), kLayouts[i].anchoredPosition) << kLayouts[i].name;
        EXPECT_EQ(rts[i]->sizeDelta(), kLayouts[i].sizeDelta) << kLayouts[i].name;
    }
    ExpectRect({1065 * k, 470 * k, 20 * k, 20 * k}, nested->worldRect(), "nested");

    // Offsets of the stretched element: the corners' distances from their anchors.
    EXPECT_EQ(rts[3]->offsetMin(), Vector2(20, 20));
    EXPECT_EQ(rts[3]->offsetMax(), Vector2(-20, -20));
}

TEST(CanvasScalerTest, BlendsWidthAndHeightInLogSpace) {
    CanvasScaler s;
    struct Case {
        float w, h, match, want;
    } cases[] = {
        {1080, 1920, 0.5f, 1.0f},           // the reference itself
        {540, 960, 0.5f, 0.5f},             // half of it
        {1080, 960, 0.0f, 1.0f},            // width matched
        {1080, 960, 1.0f, 0.5f},            // height matched
        {1080, 960, 0.5f, std::sqrt(0.5f)}, // the geometric mean
        {2160, 960, 0.25f, std::exp2(0.75f * 1.0f + 0.25f * -1.0f)},
    };
    for (const Case& c : cases) {
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ComputeScaleFactor(c.w, c.h), c.want, 1e-5f)
            << c.w << "x" << c.h << " match " << c.match;
    }
    s.screenMatchMode = ScreenMatchMode::Expand;
    EXPECT_NEAR(s.ComputeScaleFactor(1080, 960), 0.5f, 1e-6f);
    s.screenMatchMode = ScreenMatchMode::Shrink;
    EXPECT_NEAR(s.ComputeScaleFactor(1080, 960), 1.0f, 1e-6f);
    s.uiScaleMode = ScaleMode::ConstantPixelSize;
    s.scaleFactor = 2.0f;
    EXPECT_FLOAT_EQ(s.ComputeScaleFactor(100, 100), 2.0f);
}

TEST_F(LayoutTest, WorldPositionIsScreenPixelsAndAgreesWithAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    auto* rt = MakeRect("box", canvas->transform(), {0, 0}, {100, 100});
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetAnchoredPosition({100, 200});
    // Canvas units are half a pixel at 540 × 960.
    EXPECT_EQ(rt->position(), Vector3(50, 100, 0));

    // Placing it by screen position (as the dashboard controls do) moves the anchored one.
    rt->SetPosition({270, 480, 0});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(540, 960));
    rt->SetLocalPosition({10, 10, 0});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(550, 970));

    // Reparenting with world position kept gives the anchored position in the new parent.
    auto* panel = MakeRect("panel", canvas->transform(), {0, 0}, {400, 400});
    Vector3 before = rt->position();
    rt->SetParent(panel, true);
    EXPECT_EQ(rt->position(), before);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(550 - (540 - 200), 970 - (960 - 200)));

    // Without keeping the world pose the layout values stay and the element moves with them
    // (a template placed under a parent keeps its anchoring).
    auto* other = MakeRect("other", canvas->transform(), {100, 0}, {200, 200});
    rt->SetAnchoredPosition({30, 40});
    rt->SetParent(other, false);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(30, 40));
    // other's lower-left corner is at canvas units (540 + 100 - 100, 960 - 100).
    EXPECT_EQ(rt->position(), Vector3((540 + 30) * 0.5f, (860 + 40) * 0.5f, 0));
}

TEST_F(LayoutTest, DesignerFieldWritesTakeEffect) {
    // The scene loader writes the serialised fields straight into the component.
    Canvas* canvas = MakeCanvas();
    auto* rt = MakeRect("box", canvas->transform(), {0, 0}, {100, 100});
    const TypeInfo* info = TypeRegistry::Instance().Find("RectTransform");
    ASSERT_NE(info, nullptr);
    auto write = [&](const char* field, Vector2 v) {
        const FieldInfo* f = info->FindField(field);
        ASSERT_NE(f, nullptr) << field;
        *static_cast<Vector2*>(f->address(rt)) = v;
    };
    write("anchorMin", {1, 0});
    write("anchorMax", {1, 0});
    write("pivot", {1, 0});
    write("sizeDelta", {300, 80});
    write("anchoredPosition", {-40, 60});
    Step();
    ExpectRect({(1080 - 40 - 300) * 0.5f, 30, 150, 40}, rt->worldRect(), "after field writes");
}

TEST_F(LayoutTest, SizeHelpersKeepAnchors) {
    Canvas* canvas = MakeCanvas();
    auto* rt = MakeRect("bar", canvas->transform(), {0, 0}, {100, 100});
    rt->SetAnchorMin({0, 0.5f});
    rt->SetAnchorMax({1, 0.5f});
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    EXPECT_FLOAT_EQ(rt->rect().width, 500);
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, 500 - 1080);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 30, 120);
    Rect w = rt->worldRect();
    EXPECT_NEAR(w.yMax(), (1920 - 30) * 0.5f, 1e-3f);
    EXPECT_NEAR(w.height, 60, 1e-3f);

    // Adding a RectTransform again replaces the component but keeps the layout.
    auto* again = rt->gameObject()->AddComponent<RectTransform>();
    EXPECT_NE(again, rt);
    Rect w2 = again->worldRect();
    EXPECT_EQ(w2.position(), w.position());
    EXPECT_EQ(w2.size(), w.size());
}

} // namespace
