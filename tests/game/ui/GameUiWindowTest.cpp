// Window tests: game-ui-shots brings up each screen of the game UI in a real window (Xvfb,
// Mesa's software OpenGL); the pictures show the panel's colours where the layout puts them,
// at 540x960 and at 1080x1920 alike (the canvas scaler keeps the layout, scaled).
#include "engine/render/Texture.h"
#include "tests/support/EngineTest.h"
#include "tests/support/WindowShot.h"

#include <cstdlib>
#include <string>

namespace {

using engine::Texture;

struct Rgb {
    int r, g, b;
};

/// The colour at a point given as fractions of the picture (from the top left).
Rgb At(const Texture& t, float fx, float fy) {
    int x = int(fx * float(t.width() - 1));
    int y = int((1.0f - fy) * float(t.height() - 1)); // rows are stored bottom first
    const auto& p = t.pixels();
    size_t i = (size_t(y) * size_t(t.width()) + size_t(x)) * 4;
    return {p[i], p[i + 1], p[i + 2]};
}

bool Greenish(Rgb c) {
    return c.g > 150 && c.g > c.r + 50 && c.g > c.b + 50;
}
bool Blueish(Rgb c) {
    return c.b > 180 && c.b > c.r + 80;
}
bool DarkBlue(Rgb c) {
    return c.r < 70 && c.g < 80 && c.b < 110 && c.b >= c.r;
}

class GameUiWindowTest : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    std::shared_ptr<Texture> Shoot(const std::string& state) {
        auto [w, h] = GetParam();
        return testsupport::ShootUnderXvfb(GAME_UI_SHOTS_BIN,
                                           "--state " + state + " --width " + std::to_string(w) +
                                               " --height " + std::to_string(h),
                                           dir.path() + "/" + state + ".png");
    }
    testsupport::TempDir dir;
};

TEST_P(GameUiWindowTest, EachScreenShowsItsPanelWhereTheLayoutPutsIt) {
    auto [w, h] = GetParam();
    // The menu: the green Play button below the middle.
    auto menu = Shoot("menu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->width(), w);
    EXPECT_EQ(menu->height(), h);
    EXPECT_TRUE(Greenish(At(*menu, 0.5f, 0.63f)));
    // Gameplay: the menu is gone.
    auto gameplay = Shoot("gameplay");
    ASSERT_TRUE(gameplay);
    EXPECT_FALSE(Greenish(At(*gameplay, 0.5f, 0.63f)));
    // Level complete: the dark frame, Next (green) at the bottom of it.
    auto complete = Shoot("complete");
    ASSERT_TRUE(complete);
    EXPECT_TRUE(DarkBlue(At(*complete, 0.12f, 0.6f)));
    EXPECT_TRUE(Greenish(At(*complete, 0.5f, 0.73f)));
    // Level fail: the dark frame in the middle, the blue Retry button on it.
    auto fail = Shoot("fail");
    ASSERT_TRUE(fail);
    EXPECT_TRUE(DarkBlue(At(*fail, 0.2f, 0.45f)));
    EXPECT_TRUE(Blueish(At(*fail, 0.3f, 0.53f))) << "Retry";
    // Settings from the menu: the dark frame over the dimmed menu, the red close button at its
    // top right and the music switch's blue button; Play is covered.
    auto settings = Shoot("settings");
    ASSERT_TRUE(settings);
    Rgb close = At(*settings, 0.87f, 0.212f); // above the X, inside the circle
    EXPECT_TRUE(close.r > 150 && close.r > close.g + 80)
        << "close button " << close.r << "," << close.g << "," << close.b;
    Rgb music = At(*settings, 0.75f, 0.395f);
    EXPECT_TRUE(music.b > 120 && music.b > music.r + 60)
        << "music switch " << music.r << "," << music.g << "," << music.b;
    EXPECT_FALSE(Greenish(At(*settings, 0.5f, 0.63f))) << "Play is under the panel";
}

INSTANTIATE_TEST_SUITE_P(Sizes, GameUiWindowTest,
                         ::testing::Values(std::pair{540, 960}, std::pair{1080, 1920}), [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

} // namespace
