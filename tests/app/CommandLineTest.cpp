// The executable as a player or a script starts it: options, exit codes, the data folder.
#include "engine/core/FileUtil.h"
#include "engine/render/Texture.h"
#include "tests/support/EngineTest.h"
#include "tests/support/WindowShot.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using engine::FileUtil;

testsupport::ProgramRun RunGame(const std::string& args) {
    return testsupport::RunProgram(COCKPIT_CITY_BIN " " + args);
}

TEST(CommandLineTest, BadArgumentsGiveOneLineAndStatusTwo) {
    struct Row {
        const char* args;
        const char* says;
        int status = 2;
        /// Runs in a virtual display (a window with pixels), for as long as the run lasts.
        bool window = false;
    } rows[] = {
        {"--frames abc", "--frames"},
        {"--frames -3", "--frames"},
        {"--log-level loud", "--log-level"},
        {"--no-such-option", "no-such-option"},
        {"--headless --scene 9 --frames 1", "--scene 9"},
        {"--headless --dt nan --frames 1", "--dt"},
        {"--headless --dt inf --frames 1", "--dt"},
        {"--headless --dt -nan --frames 1", "--dt"},
        {"--headless --frames 1 --assets /nonexistent/cc-assets",
         "--assets /nonexistent/cc-assets: no such folder"},
        {"--headless --frames 1 --frame-stats /nonexistent/cc-stats/frames.csv",
         "--frame-stats /nonexistent/cc-stats/frames.csv: cannot write (No such file or directory)"},
        // A screenshot that cannot be written is a failed run, reported when the run is over.
        {"--frames 5 --no-audio --screenshot /nonexistent/cc-shots/shot.png",
         "no screenshot was written to /nonexistent/cc-shots/shot.png", 1, true},
    };
    testsupport::TempDir dir;
    for (const Row& r : rows) {
        std::string args = std::string(r.args) + " --data-dir " + dir.path();
        testsupport::ProgramRun run =
            r.window ? testsupport::RunUnderXvfb(std::string(COCKPIT_CITY_BIN) + " " + args) : RunGame(args);
        EXPECT_EQ(run.status, r.status) << r.args << "\n" << run.output;
        EXPECT_THAT(run.output, testing::HasSubstr(r.says)) << r.args << "\n" << run.output;
        if (r.status == 2) {
            EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << r.args << "\n"
                                                                                 << run.output;
        }
    }
    testsupport::ProgramRun help = RunGame("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.output, testing::HasSubstr("--headless"));
}

TEST(CommandLineTest, ASecondGameOnTheSameDataFolderExitsOne) {
    testsupport::TempDir dir;
    // This process stands in for a game that is running on the folder.
    int fd = ::open(dir.File("cockpit-city.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    testsupport::ProgramRun second = RunGame("--headless --frames 10 --data-dir " + dir.path());
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_THAT(second.output,
                testing::HasSubstr("the data folder " + dir.path() + " is in use by another running game"));
    EXPECT_FALSE(FileUtil::Exists(dir.File("SavedGame.json"))) << "the second game touched nothing";
    // Once the first game has gone, the folder is free, and the next game clears what an
    // interrupted write of the first one left behind.
    ASSERT_TRUE(FileUtil::WriteAtomic(dir.File("SavedGame.json.tmp.Ab12Cd"), "{ \"Music\": tr"));
    ASSERT_TRUE(FileUtil::WriteAtomic(dir.File("notes.tmp.backup"), "the player's own file"));
    ::close(fd);
    testsupport::ProgramRun after = RunGame("--headless --scene 1 --frames 10 --data-dir " + dir.path());
    EXPECT_EQ(after.status, 0) << after.output;
    EXPECT_TRUE(FileUtil::Exists(dir.File("SavedGame.json")));
    EXPECT_FALSE(FileUtil::Exists(dir.File("SavedGame.json.tmp.Ab12Cd")));
    EXPECT_TRUE(FileUtil::Exists(dir.File("notes.tmp.backup")));
}

TEST(CommandLineTest, HeadlessRunPlaysTheGameSceneAndKeepsItsFiles) {
    testsupport::TempDir dir;
    // From the loading scene (its bar settles for about 15 s of 1/60 s frames) into the game.
    testsupport::ProgramRun first = RunGame("--headless --frames 1300 --data-dir " + dir.path());
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_TRUE(FileUtil::Exists(dir.File("SavedGame.json")));
    auto log = FileUtil::ReadAll(dir.File("Player.log"));
    ASSERT_TRUE(log.has_value());
    EXPECT_THAT(*log, testing::HasSubstr("SDK~MAX SDK Initialized"));
    EXPECT_THAT(*log, testing::HasSubstr("GameManager Initialized!"));
    EXPECT_THAT(first.output, testing::Not(testing::HasSubstr("[error]")));
    // A second start reads the same save without a tamper warning.
    testsupport::ProgramRun second = RunGame("--headless --scene 1 --frames 30 --data-dir " + dir.path());
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_THAT(second.output, testing::Not(testing::HasSubstr("Tampering")));
}

/// The shared objects the system loader opened during a run, from its LD_DEBUG=files trace.
std::vector<std::string> LoadedLibraries(const std::string& output) {
    std::vector<std::string> files;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        auto at = line.find("file=");
        if (at == std::string::npos || line.find("generating link map") == std::string::npos) continue;
        at += 5;
        files.push_back(line.substr(at, line.find_first_of(" \t[", at) - at));
    }
    return files;
}

TEST(CommandLineTest, HeadlessRunsLoadNoWindowOrSoundLibraries) {
    testsupport::TempDir dir;
    struct Row {
        const char* args;
        /// Libraries (by name start) the run must not load.
        std::vector<std::string> absent;
    } rows[] = {
        // The first frame of the loading scene needs no window, sound device or sound file.
        {"--headless --frames 1 --no-audio",
         {"libSDL2", "libepoxy", "libopenal", "libsndfile", "libcc_window", "libcc_sound"}},
        // A level reads its sound clips (libsndfile's module) but opens no device or window.
        {"--headless --scene 1 --frames 5",
         {"libSDL2", "libepoxy", "libopenal", "libcc_window", "libcc_sound.so"}},
    };
    for (const Row& r : rows) {
        testsupport::ProgramRun run =
            testsupport::RunProgram("cd / && LD_DEBUG=files " COCKPIT_CITY_BIN " " + std::string(r.args) +
                                    " --data-dir " + dir.path());
        ASSERT_EQ(run.status, 0) << r.args << "\n" << run.output;
        std::vector<std::string> loaded = LoadedLibraries(run.output);
        // The trace is read right: the C++ runtime is always there.
        ASSERT_TRUE(std::any_of(loaded.begin(), loaded.end(), [](const std::string& f) {
            return f.find("libstdc++") != std::string::npos;
        })) << run.output;
        for (const std::string& file : loaded)
            for (const std::string& name : r.absent)
                EXPECT_EQ(file.find(name), std::string::npos) << r.args << " loaded " << file;
    }
}

TEST(CommandLineTest, AWindowWithoutItsModuleIsAClearErrorAndHeadlessStillRuns) {
    // The executable alone in a folder with no lib/ beside it, as after a partial copy.
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.File("app"));
    const std::string alone = dir.File("app/cockpit-city");
    std::error_code ec;
    std::filesystem::create_hard_link(COCKPIT_CITY_BIN, alone, ec);
    if (ec) std::filesystem::copy_file(COCKPIT_CITY_BIN, alone, ec);
    ASSERT_FALSE(ec) << ec.message();
    testsupport::ProgramRun windowed =
        testsupport::RunUnderXvfb(alone + " --frames 2 --no-audio --data-dir " + dir.File("data"));
    EXPECT_EQ(windowed.status, 1) << windowed.output;
    EXPECT_THAT(
        windowed.output,
        testing::HasSubstr("cannot open the platform module libcc_window.so (not in " + dir.File("lib")));
    EXPECT_THAT(windowed.output, testing::HasSubstr("cannot open a window"));
    testsupport::ProgramRun headlessAlone =
        testsupport::RunProgram(alone + " --headless --frames 3 --no-audio --data-dir " + dir.File("data"));
    EXPECT_EQ(headlessAlone.status, 0) << headlessAlone.output;
}

TEST(CommandLineTest, FrameStatsFileHoldsOneLinePerFrame) {
    testsupport::TempDir dir;
    const std::string csv = dir.File("frames.csv");
    testsupport::ProgramRun run =
        RunGame("--headless --scene 1 --frames 40 --frame-stats " + csv + " --data-dir " + dir.path());
    ASSERT_EQ(run.status, 0) << run.output;
    auto text = FileUtil::ReadAll(csv);
    ASSERT_TRUE(text.has_value());
    std::istringstream in(*text);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "frame,work_ms,interval_ms,draws,triangles");
    int rows = 0;
    while (std::getline(in, line)) {
        ++rows;
        int frame = 0, draws = 0, triangles = 0;
        double work = -1.0, interval = -1.0;
        if (rows == 1) {
            // The first frame has no previous present to measure from.
            ASSERT_EQ(std::sscanf(line.c_str(), "%d,%lf,,%d,%d", &frame, &work, &draws, &triangles), 4)
                << line;
        } else {
            ASSERT_EQ(
                std::sscanf(line.c_str(), "%d,%lf,%lf,%d,%d", &frame, &work, &interval, &draws, &triangles),
                5)
                << line;
            EXPECT_GT(interval, 0.0) << line;
            EXPECT_GE(interval, work) << line << ": a frame's interval holds its work";
        }
        EXPECT_EQ(frame, rows) << line;
        EXPECT_GE(work, 0.0) << line;
        if (rows == 40) {
            EXPECT_GT(draws, 0) << line << ": the game scene draws";
            EXPECT_GT(triangles, draws) << line;
        }
    }
    EXPECT_EQ(rows, 40);
}

TEST(CommandLineTest, WindowedRunShowsTheLevelFromBehindTheCar) {
    // The game opens on the menu; the autoplay bot taps Play, which clears the view.
    testsupport::TempDir dir;
    auto frame = testsupport::ShootUnderXvfb(
        COCKPIT_CITY_BIN, "--scene 1 --frames 90 --autoplay --no-audio --data-dir " + dir.path(),
        dir.File("game.png"));
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width(), 540);
    ASSERT_EQ(frame->height(), 960);
    // Rows are stored top row first in the PNG; Texture keeps them bottom row first.
    auto at = [&](int x, int yFromTop) {
        const uint8_t* p =
            &frame->pixels()[(size_t(frame->height() - 1 - yFromTop) * frame->width() + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto sky = at(270, 20);
    EXPECT_GT(sky[2], sky[0]) << "blue sky at the top";
    EXPECT_GT(sky[2], 150);
    auto road = at(150, 900);
    EXPECT_LT(road[0], 90) << "dark road at the bottom";
    EXPECT_NEAR(road[0], road[2], 20);
    // The red car body sits in the middle third of the picture.
    int red = 0;
    for (int y = 320; y < 700; y += 4)
        for (int x = 180; x < 360; x += 4) {
            auto c = at(x, y);
            red += c[0] > 150 && c[1] < 80 && c[2] < 80;
        }
    EXPECT_GT(red, 100) << "the player's car is in view";
}

TEST(CommandLineTest, WindowedLevelOneShowsTheCockpitWheelOverTheRoad) {
    testsupport::TempDir dir;
    auto frame = testsupport::ShootUnderXvfb(COCKPIT_CITY_BIN,
                                             "--scene 1 --frames 90 --no-audio --data-dir " + dir.path(),
                                             dir.File("cockpit.png"));
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width(), 540);
    auto at = [&](int x, int yFromTop) {
        const uint8_t* p =
            &frame->pixels()[(size_t(frame->height() - 1 - yFromTop) * frame->width() + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto count = [&](int x0, int y0, int x1, int y1, auto&& is) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += is(at(x, y));
        return n;
    };
    auto black = [](std::array<int, 3> c) { return c[0] < 26 && c[1] < 26 && c[2] < 26; };
    auto asphalt = [](std::array<int, 3> c) {
        return c[0] > 35 && c[0] < 110 && std::abs(c[0] - c[1]) < 12 && std::abs(c[2] - c[0]) < 20;
    };
    // The wheel's black rim and spokes in the lower left quarter, where the dashboard keeps it,
    // and none of that black on the open road above the dashboard (down to just above the car's
    // dark bumper and tyres, at about 580 px).
    int rim = count(90, 640, 270, 860, black);
    EXPECT_GT(rim, 1500) << "the steering wheel is in the lower left";
    EXPECT_LT(count(0, 380, 540, 570, black), 200) << "the road ahead is not hidden";
    EXPECT_GT(count(0, 380, 540, 600, asphalt), 20000) << "the road is in view ahead of the car";
}

} // namespace
