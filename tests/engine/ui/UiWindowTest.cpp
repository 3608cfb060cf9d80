// Window tests: ui-check draws the UiCheck screen in a real window (Xvfb, Mesa's software
// OpenGL) and writes a screenshot; this process loads the same screen headless and checks
// that each element shows where its rectangle says.
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Register.h"
#include "tests/engine/ui/UiCheckScene.h"
#include "tests/engine/ui/UiTest.h"
#include "tests/support/WindowShot.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using namespace engine;

class UiWindowTest : public uitest::UiTest {
protected:
    void Configure(EngineConfig& config) override { config.assetRoots.push_back(CC_BUILD_ASSETS); }
    void RegisterTypes() override {
        RegisterCoreTypes();
        RegisterSceneTypes();
        RegisterRenderTypes();
        RegisterUiTypes();
    }
    /// Runs ui-check under Xvfb; returns the screenshot (nullptr, with the output, on failure).
    std::shared_ptr<Texture> Shoot(const std::string& args) {
        return testsupport::ShootUnderXvfb(UI_CHECK_BIN,
                                           "--assets '" + testsupport::SourceDir() + "/assets' " + args,
                                           dataDir->File("ui.png"));
    }
    void Load(int w, int h) {
        Screen::SetSize(w, h);
        std::string error;
        ASSERT_TRUE(uicheck::LoadUiCheck(error)) << error;
    }
    static std::string Join(const std::vector<std::string>& lines) {
        std::string s;
        for (auto& l : lines)
            s += l + "\n";
        return s;
    }
};

TEST_F(UiWindowTest, PortraitFrameShowsEachElementWhereItsRectSays) {
    auto frame = Shoot("--width 540 --height 960");
    ASSERT_TRUE(frame);
    Load(540, 960);
    auto failures = uicheck::CheckUiFrame(*frame);
    EXPECT_TRUE(failures.empty()) << Join(failures);

    // The check notices a picture that is shifted by a few pixels.
    std::vector<uint8_t> shifted(frame->pixels().size());
    size_t row = size_t(frame->width()) * 4;
    for (int y = 0; y + 40 < frame->height(); ++y)
        std::copy_n(&frame->pixels()[size_t(y) * row], row, &shifted[size_t(y + 40) * row]);
    EXPECT_GE(uicheck::CheckUiFrame(*Texture::FromPixels(540, 960, shifted)).size(), 2u);
}

TEST_F(UiWindowTest, WiderFrameScalesTheSameLayout) {
    auto frame = Shoot("--width 720 --height 960");
    ASSERT_TRUE(frame);
    Load(720, 960);
    auto failures = uicheck::CheckUiFrame(*frame);
    EXPECT_TRUE(failures.empty()) << Join(failures);
}

TEST_F(UiWindowTest, BlankFrameFailsTheCheck) {
    auto frame = Shoot("--empty");
    ASSERT_TRUE(frame);
    Load(540, 960);
    EXPECT_GE(uicheck::CheckUiFrame(*frame).size(), 8u);
}

} // namespace
