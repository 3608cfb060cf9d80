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
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

std::shared_ptr<engine::Texture> ShootUnderXvfb(const std::string& program, const std::string& args,
                                                const std::string& png) {
    std::string cmd =
        "LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 1280x1024x24' '" + program +
        "' " + args + " --screenshot '" + png + "'";
    ProgramRun run = RunProgram(cmd);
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
