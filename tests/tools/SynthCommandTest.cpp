// cc-synth as the build runs it: every clip or one clip into a folder, the same bytes on
// every run, and a clear failure for bad arguments.

#include "tests/tools/ClipTable.h"
#include "tests/tools/WavFile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::string stderrText;
};

class SynthCommand : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("cc-synth-test-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    // Runs cc-synth with the arguments (already shell-quoted), capturing stderr.
    RunResult Run(const std::string& args) {
        fs::path err = _dir / "stderr.txt";
        std::string command = "'";
        command.append(CC_SYNTH_EXE)
            .append("' ")
            .append(args)
            .append(" 2>'")
            .append(err.string())
            .append("'");
        int status = std::system(command.c_str());
        RunResult result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.stderrText = cctest::ReadBytes(err);
        fs::remove(err);
        return result;
    }

    std::set<std::string> WavNames(const fs::path& dir) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".wav") names.insert(entry.path().stem().string());
        return names;
    }

    fs::path _dir;
};

TEST_F(SynthCommand, WritesEveryClipAndTheSameBytesAsTheBuild) {
    fs::path out = _dir / "all";
    RunResult run = Run("'" + out.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;

    std::set<std::string> expected;
    for (const auto& clip : cctest::kExpectedClips)
        expected.insert(std::string(clip.name));
    EXPECT_EQ(WavNames(out), expected);

    // Fixed seeds only: a second render matches what the build wrote byte for byte.
    fs::path built = fs::path(CC_BUILD_DIR) / "assets/resources/Audio";
    for (const auto& clip : cctest::kExpectedClips) {
        std::string file = std::string(clip.name) + ".wav";
        SCOPED_TRACE(file);
        std::string mine = cctest::ReadBytes(out / file);
        EXPECT_FALSE(mine.empty());
        EXPECT_TRUE(mine == cctest::ReadBytes(built / file));
    }
}

TEST_F(SynthCommand, WritesOnlyTheNamedClip) {
    RunResult run = Run("'" + _dir.string() + "' Coin");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(WavNames(_dir), std::set<std::string>{"Coin"});
}

TEST_F(SynthCommand, BadArgumentsFailWithAMessage) {
    // A plain file where the output folder should be.
    fs::path blocker = _dir / "not-a-folder";
    { std::ofstream(blocker) << "x"; }
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {"", "usage"},                                           // no output folder
        {"'" + _dir.string() + "' Nope", "unknown clip 'Nope'"}, // clip names are exact
        {"'" + _dir.string() + "' coin", "unknown clip 'coin'"},
        {"'" + (blocker / "sub").string() + "' Coin", "cannot create"},
        {"a b c", "usage"}, // too many arguments
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult run = Run(c.args);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.stderrText.find(c.message), std::string::npos) << run.stderrText;
    }
    EXPECT_TRUE(WavNames(_dir).empty());
}

} // namespace
