// Running a real windowed program under Xvfb (Mesa's software OpenGL) and reading back the
// screenshot it writes, for the window tests.
#pragma once

#include <memory>
#include <string>

namespace engine {
class Texture;
}

namespace testsupport {

struct ProgramRun {
    /// The exit status, or -1 when the program did not exit normally.
    int status = -1;
    /// stdout and stderr together.
    std::string output;
};

/// Runs a shell command line and captures its output.
ProgramRun RunProgram(const std::string& commandLine);

/// Runs a shell command line in a virtual X display (Xvfb, Mesa's software GL, the null sound
/// driver) and captures its output. The status is the command's own: xvfb-run's occasional
/// failure to remove its temporary folder afterwards does not count against the program.
ProgramRun RunUnderXvfb(const std::string& commandLine);

/// Runs program with args and "--screenshot <png>" in a virtual X display, then loads the
/// picture. A failed run or a missing picture is a test failure (with the command and its
/// output) and gives nullptr. With CC_KEEP_SCREENSHOTS=<folder> the picture is also kept
/// there under the current test's name.
std::shared_ptr<engine::Texture> ShootUnderXvfb(const std::string& program, const std::string& args,
                                                const std::string& png);

} // namespace testsupport
