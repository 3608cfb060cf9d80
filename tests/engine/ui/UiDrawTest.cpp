// The UI's draws reach the render back end: a headless run with the null back end recording
// gets the frame's UI draw list, with each graphic's rectangle in screen pixels and its
// colour, in batches by texture.
#include "tests/engine/ui/UiTest.h"

#include "engine/render/GLBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <limits>

using namespace engine;

namespace {

class UiDrawTest : public uitest::UiTest {
protected:
    void InstallSubsystems(Engine& e) override {
        RenderOptions o;
        o.headless = true;
        o.width = 540;
        o.height = 960;
        InstallRender(e, o);
        uitest::UiTest::InstallSubsystems(e);
    }

    NullBackend& Backend() {
        auto* null = dynamic_cast<NullBackend*>(CurrentRenderBackend());
        EXPECT_NE(null, nullptr) << "a headless run draws through the null back end";
        return *null;
    }

    /// The bounds and the colours of the vertices batch b draws.
    struct Drawn {
        Rect bounds;
        std::vector<Color> colors;
    };
    static Drawn Of(const UiDrawList& list, const UiBatch& b) {
        float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
        Drawn d;
        for (uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) {
            const UiVertex& v = list.vertices[list.indices[i]];
            x0 = std::min(x0, v.position.x);
            y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x);
            y1 = std::max(y1, v.position.y);
            d.colors.push_back(v.color);
        }
        d.bounds = Rect::MinMaxRect(x0, y0, x1, y1);
        return d;
    }
};

TEST_F(UiDrawTest, NullBackendReceivesTheCanvasDraws) {
    NullBackend& backend = Backend();
    backend.RecordUi(true);

    Canvas* canvas = MakeCanvas();
    // 200 × 100 reference units, 100 right and 50 up of the centre: at the 0.5 scale of a
    // 540 × 960 screen, pixels 270..370 × 480..530.
    Image* image = MakeImage("Panel", canvas->transform(), {100, 50}, {200, 100});
    image->color = Color(1.0f, 0.0f, 0.0f, 1.0f);
    auto* label =
        MakeRect("Label", canvas->transform(), {0, -300}, {400, 100})->gameObject()->AddComponent<Text>();
    label->text = "Score";
    label->fontSize = 40;
    label->color = Color(0.0f, 0.0f, 1.0f, 1.0f);
    Step();

    ASSERT_GE(backend.uiDraws(), 1);
    EXPECT_EQ(backend.uiWidth(), 540);
    EXPECT_EQ(backend.uiHeight(), 960);
    const UiDrawList& list = backend.lastUi();
    ASSERT_EQ(list.batches.size(), 2u) << "the untextured image, then the text's glyph atlas";

    const UiBatch& panel = list.batches[0];
    EXPECT_EQ(panel.texture, Texture::White().get());
    Drawn p = Of(list, panel);
    EXPECT_NEAR(p.bounds.xMin(), 270.0f, 0.01f);
    EXPECT_NEAR(p.bounds.xMax(), 370.0f, 0.01f);
    EXPECT_NEAR(p.bounds.yMin(), 480.0f, 0.01f);
    EXPECT_NEAR(p.bounds.yMax(), 530.0f, 0.01f);
    for (const Color& c : p.colors)
        EXPECT_EQ(c, Color(1.0f, 0.0f, 0.0f, 1.0f));

    const UiBatch& text = list.batches[1];
    EXPECT_NE(text.texture, Texture::White().get());
    EXPECT_GE(text.indexCount, 5u * 6u) << "two triangles per glyph of \"Score\"";
    Drawn t = Of(list, text);
    // Inside the label's rectangle: 200 × 50 pixels centred 150 below the screen's centre.
    EXPECT_GE(t.bounds.xMin(), 170.0f);
    EXPECT_LE(t.bounds.xMax(), 370.0f);
    EXPECT_GE(t.bounds.yMin(), 305.0f);
    EXPECT_LE(t.bounds.yMax(), 355.0f);
    for (const Color& c : t.colors)
        EXPECT_EQ(c, Color(0.0f, 0.0f, 1.0f, 1.0f));

    // A hidden element leaves the next frame's list.
    image->gameObject()->SetActive(false);
    Step();
    ASSERT_EQ(backend.lastUi().batches.size(), 1u);
    EXPECT_NE(backend.lastUi().batches[0].texture, Texture::White().get());
}

TEST_F(UiDrawTest, HeadlessRunsBuildNoListUnlessRecorded) {
    Canvas* canvas = MakeCanvas();
    MakeImage("Panel", canvas->transform(), {0, 0}, {100, 100});
    Step(3);
    EXPECT_EQ(Backend().uiDraws(), 0);
}

} // namespace
