// Window tests: console-check draws the debug console in a real window (Xvfb, Mesa's software
// OpenGL); the picture must show the logged lines in their colours: the rich-text blue of the
// game's prefix and the error red, inside the console's area at the top of the screen.
#include "engine/core/Application.h"
#include "engine/render/Texture.h"
#include "tests/support/EngineTest.h"
#include "tests/support/WindowShot.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using namespace engine;

class ConsoleWindowTest : public testsupport::EngineTest {
protected:
    std::shared_ptr<Texture> Shoot(const std::string& args) {
        return testsupport::ShootUnderXvfb(CONSOLE_CHECK_BIN, args, dataDir->File("console.png"));
    }
    /// Pixels close to a colour in the rows from y0 to y1 (from the bottom).
    static int CountNear(const Texture& t, Color want, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < t.width(); ++x) {
                Color c = t.GetPixel(x, y);
                if (std::fabs(c.r - want.r) < 0.12f && std::fabs(c.g - want.g) < 0.12f &&
                    std::fabs(c.b - want.b) < 0.12f)
                    ++n;
            }
        return n;
    }
    /// Whether the frame shows the console's three lines in its top part.
    static std::vector<std::string> CheckConsole(const Texture& t) {
        std::vector<std::string> failures;
        int top = t.height(), consoleBottom = int(float(t.height()) * 0.55f);
        if (CountNear(t, Color::FromBytes(0x22, 0xa7, 0xf0), consoleBottom, top) < 15)
            failures.push_back("no rich-text blue (the game's log prefix) in the console");
        if (CountNear(t, Color(1.0f, 0.42f, 0.42f), consoleBottom, top) < 15)
            failures.push_back("no error red in the console");
        if (CountNear(t, Color(1.0f, 0.85f, 0.35f), consoleBottom, top) < 15)
            failures.push_back("no warning yellow in the console");
        // Below the console the (empty) scene shows: none of the log colours there.
        if (CountNear(t, Color::FromBytes(0x22, 0xa7, 0xf0), 0, consoleBottom - 40) > 0)
            failures.push_back("log colours below the console's area");
        return failures;
    }
    static std::string Join(const std::vector<std::string>& lines) {
        std::string s;
        for (auto& l : lines)
            s += l + "\n";
        return s;
    }
};

TEST_F(ConsoleWindowTest, OpenConsoleShowsTheLogInItsColours) {
    auto frame = Shoot("");
    ASSERT_TRUE(frame);
    auto failures = CheckConsole(*frame);
    EXPECT_TRUE(failures.empty()) << Join(failures);
}

TEST_F(ConsoleWindowTest, BackquoteOpensTheConsole) {
    auto frame = Shoot("--toggle");
    ASSERT_TRUE(frame);
    auto failures = CheckConsole(*frame);
    EXPECT_TRUE(failures.empty()) << Join(failures);
}

TEST_F(ConsoleWindowTest, ClosedConsoleFailsTheCheck) {
    auto frame = Shoot("--closed");
    ASSERT_TRUE(frame);
    EXPECT_GE(CheckConsole(*frame).size(), 3u);
}

} // namespace
