// Window tests: render-check draws the RenderCheck scene in a real window (Xvfb, Mesa's
// software OpenGL) and writes a screenshot; this process loads the same scene headless and
// checks the picture against Camera::WorldToScreenPoint, so the renderer and the camera's
// conversions must agree to a few pixels.
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/ModelViewScene.h"
#include "tests/engine/render/RenderCheckScene.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/WindowShot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using namespace engine;

class WindowTest : public rendertest::RenderTest {
protected:
    /// Runs render-check under Xvfb; returns the screenshot, or nullptr (with the program's
    /// output in the failure message).
    std::shared_ptr<Texture> Shoot(const std::string& args) {
        std::string png = dataDir->File("frame.png");
        std::string cmd = RENDER_CHECK_BIN " --screenshot '" + png + "' --assets '" +
                          testsupport::SourceDir() + "/assets' " + args;
        testsupport::ProgramRun run = testsupport::RunUnderXvfb(cmd);
        output = run.output;
        EXPECT_EQ(run.status, 0) << cmd << "\n" << output;
        std::string error;
        auto tex = Texture::Load(png, &error);
        EXPECT_TRUE(tex) << error << "\n" << output;
        return tex;
    }
    /// What the last render-check run logged.
    std::string output;
    void LoadRenderCheck() {
        std::string error;
        ASSERT_TRUE(rendercheck::LoadScene(error)) << error;
    }
    static std::string Join(const std::vector<std::string>& lines) {
        std::string s;
        for (auto& l : lines)
            s += l + "\n";
        return s;
    }
};

TEST_F(WindowTest, PortraitFrameShowsEachBoxWhereTheCameraProjectsIt) {
    auto frame = Shoot("--width 540 --height 960");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width(), 540);
    EXPECT_EQ(frame->height(), 960);
    LoadRenderCheck();
    auto failures = rendercheck::CheckFrame(*frame);
    EXPECT_TRUE(failures.empty()) << Join(failures);

    // The check is sensitive: the same picture upside down or shifted fails.
    std::vector<uint8_t> flipped(frame->pixels().size()), shifted(frame->pixels().size());
    size_t row = size_t(frame->width()) * 4;
    for (int y = 0; y < frame->height(); ++y)
        std::copy_n(&frame->pixels()[size_t(y) * row], row, &flipped[size_t(frame->height() - 1 - y) * row]);
    EXPECT_GE(rendercheck::CheckFrame(*Texture::FromPixels(540, 960, flipped)).size(), 4u);
    for (int y = 0; y < frame->height(); ++y)
        std::copy_n(&frame->pixels()[size_t(y) * row], row - 24, &shifted[size_t(y) * row + 24]);
    EXPECT_GE(rendercheck::CheckFrame(*Texture::FromPixels(540, 960, shifted)).size(), 2u);
}

TEST_F(WindowTest, AHalfSizeSceneFillsTheWindowAndTheUiStaysSharp) {
    auto frame = Shoot("--width 540 --height 960 --render-scale 0.5 --ui-stripes");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width(), 540);
    EXPECT_EQ(frame->height(), 960);
    EXPECT_NE(output.find("render scale 0.5"), std::string::npos) << output;
    // The scene drawn at 270 × 480 and stretched: each box still where the camera (which works
    // in window pixels, as input does) projects it.
    LoadRenderCheck();
    auto failures = rendercheck::CheckFrame(*frame);
    EXPECT_TRUE(failures.empty()) << Join(failures);
    // The UI at the window's own pixels: one-pixel stripes, not smeared into their gaps.
    for (int k = 0; k < 20; ++k) {
        int x = 20 + 2 * k;
        EXPECT_EQ(frame->GetPixel(x, 150), Color::white()) << "stripe at x " << x;
        Color gap = frame->GetPixel(x + 1, 150);
        EXPECT_LT(gap.r + gap.g + gap.b, 2.9f) << "gap at x " << x + 1;
    }
}

TEST_F(WindowTest, LandscapeFrameAgreesToo) {
    auto frame = Shoot("--width 800 --height 450");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width(), 800);
    EXPECT_EQ(frame->height(), 450);
    Screen::SetSize(800, 450);
    LoadRenderCheck();
    auto failures = rendercheck::CheckFrame(*frame);
    EXPECT_TRUE(failures.empty()) << Join(failures);
}

TEST_F(WindowTest, ResizedWindowDrawsAtItsNewSize) {
    std::string first = dataDir->File("first.png");
    auto frame = Shoot("--resize 600x400 --first-frame '" + first + "'");
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width(), 600);
    ASSERT_EQ(frame->height(), 400);
    EXPECT_NE(output.find("screen 600x400"), std::string::npos) << "Screen follows the window\n" << output;
    Screen::SetSize(600, 400);
    LoadRenderCheck();
    auto failures = rendercheck::CheckFrame(*frame);
    EXPECT_TRUE(failures.empty()) << Join(failures);

    // The screenshot asked for in the first frame has the first size and picture.
    auto before = Texture::Load(first);
    ASSERT_TRUE(before);
    ASSERT_EQ(before->width(), 540);
    Screen::SetSize(540, 960);
    failures = rendercheck::CheckFrame(*before);
    EXPECT_TRUE(failures.empty()) << Join(failures);
}

TEST_F(WindowTest, F11GoesFullScreen) {
    auto frame = Shoot("--f11");
    ASSERT_TRUE(frame);
    // Full screen on the virtual display is its whole 1280 × 1024.
    EXPECT_EQ(frame->width(), 1280);
    EXPECT_EQ(frame->height(), 1024);
    EXPECT_NE(output.find("full screen"), std::string::npos) << output;
    Screen::SetSize(frame->width(), frame->height());
    LoadRenderCheck();
    auto failures = rendercheck::CheckFrame(*frame);
    EXPECT_TRUE(failures.empty()) << Join(failures);
}

TEST_F(WindowTest, FramesArePacedToTheTargetRate) {
    // At 20 frames per second without vertical sync, frames keep a schedule of one every
    // 50 ms: on average they are that far apart (a lower bound: a busy machine can make them
    // slower, never faster). A swap that returns late makes the next interval a little shorter,
    // as the schedule does not move, but never as short as unpaced frames (a few ms).
    ASSERT_TRUE(Shoot("--fps 20 --frames 12"));
    auto figure = [&](const std::string& label) {
        size_t at = output.find(label);
        return at == std::string::npos ? -1.0f : std::strtof(output.c_str() + at + label.size(), nullptr);
    };
    EXPECT_GE(figure("last frame interval "), 0.030f) << output;
    EXPECT_GE(figure(" s, shortest "), 0.030f) << output;
    EXPECT_GE(figure(" s, mean "), 0.048f) << output;
}

TEST_F(WindowTest, NoDisplayFallsBackToTheNullRenderer) {
    // This process, with no display to open a window on.
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    LogCapture log;
    RenderOptions o;
    o.headless = false;
    o.width = 320;
    o.height = 480;
    EXPECT_FALSE(InstallRender(*engine, o));
    EXPECT_TRUE(RenderIsHeadless());
    EXPECT_TRUE(log.Contains("running without a window", LogType::Error));
    EXPECT_EQ(Screen::width(), 320);
    Step(2);
    EXPECT_EQ(RenderFrameStats().frame, 2);
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
}

TEST_F(WindowTest, BlankFrameFailsTheCheck) {
    auto frame = Shoot("--empty");
    ASSERT_TRUE(frame);
    // Nothing drawn: black all over.
    EXPECT_EQ(frame->GetPixel(270, 480), Color::black());
    EXPECT_EQ(frame->GetPixel(0, 0), Color::black());
    LoadRenderCheck();
    auto failures = rendercheck::CheckFrame(*frame);
    EXPECT_GE(failures.size(), 4u) << "at least one per box";
    EXPECT_FALSE(rendercheck::CheckFrame(*Texture::Filled(540, 960, Color::gray())).empty());
}

TEST_F(WindowTest, EveryKindOfRendererDrawsInAWindow) {
    // Lights, particles, lines, trails, text, an outline and a sprite on top of the scene:
    // the program must run cleanly and the outline's green rim must surround the yellow box.
    auto frame = Shoot("--demo --frames 20");
    ASSERT_TRUE(frame);
    LoadRenderCheck();
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    // Just beyond the yellow box's outer (right) edge lies the rim (4 px wide).
    Vector3 edge = cam->WorldToScreenPoint({3.0f, 0.5f, 8.5f});
    bool rim = false;
    for (int dx = 1; dx <= 5; ++dx) {
        Color c = frame->GetPixel(int(edge.x) + dx, int(edge.y));
        rim |= c.g > 0.7f && c.r < 0.4f && c.b < 0.5f;
    }
    EXPECT_TRUE(rim) << "no outline right of the yellow box";
}

// Each vehicle model alone in a window: the picture is not empty, not one colour, and the
// model's silhouette sits in the middle with background all round the edges.
TEST_F(WindowTest, EachVehicleModelDrawsAsASolidColouredShape) {
    const Color bg = rendercheck::kModelViewBackground;
    auto isBackground = [&](Color c) {
        return std::abs(c.r - bg.r) < 0.02f && std::abs(c.g - bg.g) < 0.02f && std::abs(c.b - bg.b) < 0.02f;
    };
    for (const char* model : {"Car", "Taxi", "TrafficSedan", "TrafficHatch", "TrafficVan", "Wreck",
                              "TowTruck", "CraneTruck", "FireTruck"}) {
        SCOPED_TRACE(model);
        auto frame = Shoot(std::string("--width 320 --height 320 --model Models/") + model);
        ASSERT_TRUE(frame);
        int w = frame->width(), h = frame->height(), covered = 0;
        std::vector<uint32_t> colours;
        for (int y = 0; y < h; y += 2)
            for (int x = 0; x < w; x += 2) {
                Color c = frame->GetPixel(x, y);
                if (isBackground(c)) continue;
                ++covered;
                uint32_t key = PackColor(
                    {std::round(c.r * 16) / 16, std::round(c.g * 16) / 16, std::round(c.b * 16) / 16, 1});
                if (std::find(colours.begin(), colours.end(), key) == colours.end()) colours.push_back(key);
            }
        float coverage = float(covered) / float((w / 2) * (h / 2));
        EXPECT_GT(coverage, 0.08f) << "the model is missing or tiny";
        EXPECT_LT(coverage, 0.8f) << "the model fills the frame";
        EXPECT_GE(colours.size(), 12u) << "paint, glass, tyres and shading should differ";
        EXPECT_FALSE(isBackground(frame->GetPixel(w / 2, h / 2))) << "nothing in the middle";
        for (int x = 0; x < w; x += 8) {
            EXPECT_TRUE(isBackground(frame->GetPixel(x, 1))) << "cut off at the bottom, x " << x;
            EXPECT_TRUE(isBackground(frame->GetPixel(x, h - 2))) << "cut off at the top, x " << x;
        }
    }
}

// The walking passenger, skinned on the GPU: half a stride apart (the feet at opposite ends
// of their swing) the legs' pixels differ, while the head, which the clip does not swing,
// stays where it was.
TEST_F(WindowTest, AWalkingFigureMovesItsLegsNotItsHead) {
    const Color bg = rendercheck::kModelViewBackground;
    auto isBackground = [&](Color c) {
        return std::abs(c.r - bg.r) < 0.02f && std::abs(c.g - bg.g) < 0.02f && std::abs(c.b - bg.b) < 0.02f;
    };
    // Frame 1 is at the stride's start, frame 31 half a second (half the 1 s stride) later.
    auto a = Shoot("--width 240 --height 320 --model Models/Passenger --animate Walk --frames 1");
    auto b = Shoot("--width 240 --height 320 --model Models/Passenger --animate Walk --frames 31");
    ASSERT_TRUE(a && b);
    int w = a->width(), h = a->height();
    // Silhouette changes per band of rows (bottom to top): legs below, head on top.
    int legs = 0, head = 0, figure = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool inA = !isBackground(a->GetPixel(x, y)), inB = !isBackground(b->GetPixel(x, y));
            figure += inA;
            if (inA == inB) continue;
            if (y < h * 2 / 5) ++legs;
            if (y > h * 4 / 5) ++head;
        }
    ASSERT_GT(figure, w * h / 50) << "the figure is drawn";
    EXPECT_GT(legs, figure / 20) << "the legs swing";
    EXPECT_LT(head, legs / 5) << "the head stays";
}

// The sun's shadow: a cube above a plane darkens the ground beyond it along the sun's rays
// and nowhere else; with its shadow casting off the same ground is lit.
TEST_F(WindowTest, ACasterDarkensTheGroundUnderItAlongTheSunsRays) {
    auto brightness = [](Color c) { return (c.r + c.g + c.b) / 3.0f; };
    struct Case {
        const char* args;
        bool shadowExpected;
    };
    const Case cases[] = {
        {"--shadow", true},                     // the cube casts
        {"--shadow --no-caster-shadow", false}, // shadowCastingMode Off: nothing cast
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        auto frame = Shoot(std::string("--width 320 --height 320 ") + c.args);
        ASSERT_TRUE(frame);
        Screen::SetSize(320, 320);
        rendercheck::BuildShadowScene(true);
        Camera* cam = Camera::main();
        ASSERT_TRUE(cam);
        auto at = [&](Vector3 world) {
            Vector3 s = cam->WorldToScreenPoint(world);
            return frame->GetPixel(int(s.x), int(s.y));
        };
        float lit = 1.0f;
        for (Vector3 p : rendercheck::kLitGround) {
            Color px = at(p);
            EXPECT_GT(brightness(px), 0.45f) << "ground in the sun at " << p.x << ", " << p.z;
            lit = std::min(lit, brightness(px));
        }
        float shadowed = brightness(at(rendercheck::kShadowedGround));
        if (c.shadowExpected)
            EXPECT_LT(shadowed, 0.7f * lit) << "no shadow beyond the cube";
        else
            EXPECT_GT(shadowed, 0.9f * lit) << "a shadow from a caster that casts none";
        // The cube itself still draws (red) in the middle.
        EXPECT_TRUE(rendercheck::IsColour(at({0, 2, 0}), "red"));
        for (GameObject* go : {GameObject::Find("Main Camera"), GameObject::Find("Sun"),
                               GameObject::Find("Ground"), GameObject::Find("Caster")})
            if (go) GameObject::DestroyImmediate(go);
    }
}

} // namespace
