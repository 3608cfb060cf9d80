/*
 * Runs shell commands and turns their output into results a test can check. ShootUnderXvfb
 * composes the screenshot command, RunUnderXvfb wraps it for a virtual display, and RunProgram
 * executes it through popen; the output and status then travel back up the same chain.
 */
#include "tests/support/WindowShot.h"

#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace testsupport {

ProgramRun RunProgram(const std::string& commandLine) {
    ProgramRun r;
    std::string cmd = commandLine + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.output.append(buf.data(), n);
    // pclose gives a wait status, so the exit code has to be extracted; death by a signal becomes
    // -1.
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

ProgramRun RunUnderXvfb(const std::string& commandLine) {
    // The command runs in a shell inside the display and prints its own status last, so that the
    // status reported is the program's and not xvfb-run's clean-up.
    static const std::string kMarker = "[cc-status] ";
    // Exit status 3 leaves the line "[cc-status] 3" at the end. The printf's own quotes mean the
    // script needs the escaping below even when commandLine has none.
    std::string script = commandLine + "; printf '\\n" + kMarker + "%d\\n' $?";
    std::string quoted; // script inside single quotes: each ' becomes '\''
    for (char c : script)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    ProgramRun run = RunProgram(
        "LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 1280x1024x24' sh -c '" +
        quoted + "'");
    // Searching from the end passes over the same text printed by the program itself; erasing from
    // there hides the marker from callers.
    size_t at = run.output.rfind(kMarker);
    if (at == std::string::npos) {
        run.status = -1; // the display never ran the command
        return run;
    }
    run.status = std::atoi(run.output.c_str() + at + kMarker.size());
    run.output.erase(at);
    return run;
}

std::shared_ptr<engine::Texture> ShootUnderXvfb(const std::string& program, const std::string& args,
                                                const std::string& png) {
    std::string cmd = "'" + program + "' " + args + " --screenshot '" + png + "'";
    ProgramRun run = RunUnderXvfb(cmd);
    EXPECT_EQ(run.status, 0) << cmd << "\n" << run.output;
    std::string error;
    auto tex = engine::Texture::Load(png, &error);
    EXPECT_TRUE(tex) << error << "\n" << run.output;
    if (const char* keep = std::getenv("CC_KEEP_SCREENSHOTS"); keep && tex)
        tex->SavePng(std::string(keep) + "/" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
    return tex;
}

} // namespace testsupport
