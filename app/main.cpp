// cockpit-city: the game's executable. Parses the command line, starts the engine with the
// window or headless back ends, loads the first scene and runs the frame loop.
#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "app/Tool.h"

#include <cstdio>

int main(int argc, char** argv) {
    cockpit::AppOptions options;
    int exitCode = 0;
    if (!cockpit::ParseOptions(argc, argv, options, exitCode)) return exitCode;
    if (!options.tool.empty()) return cockpit::RunTool(options);
    return cockpit::RunGame(options);
}
