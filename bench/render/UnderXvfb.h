// Window benchmarks run in a real window. Without a display, StartUnderXvfbIfNoDisplay starts
// the benchmark again under xvfb-run with Mesa's software OpenGL (a screen of the given size)
// and does not return; with a display, or inside that second run, it returns true. It returns
// false when xvfb-run cannot be started (the caller says what it does then).
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace bench {

inline bool StartUnderXvfbIfNoDisplay(int argc, char** argv, const char* screen = "-screen 0 540x960x24") {
    const char* display = std::getenv("DISPLAY");
    if ((display && *display) || std::getenv("CC_BENCH_UNDER_XVFB")) return true;
    setenv("CC_BENCH_UNDER_XVFB", "1", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                               const_cast<char*>("-s"), const_cast<char*>(screen)};
    for (int i = 0; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    return false;
}

} // namespace bench
