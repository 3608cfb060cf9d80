/*
 * Defines the command line and turns it into the AppOptions that RunGame and RunTool work from.
 * Each option is bound to a field of the caller's struct, so an option that is not given leaves
 * that field's default in place. Parsing ends either in true or in false with an exit code for the
 * caller to stop with. The data folder is settled last, from the environment, when the command
 * line named none.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace cockpit {

std::string DefaultDataDir() {
    // An empty variable counts as unset: with XDG_DATA_HOME empty and HOME=/home/u the result is
    // /home/u/.local/share/cockpit-city.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/cockpit-city";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/cockpit-city";
    // With neither variable the folder is relative to the working directory, so it changes with
    // where the game is started.
    return "./cockpit-city-data";
}

bool ParseOptions(int argc, char** argv, AppOptions& o, int& exitCode) {
    CLI::App app{"Cockpit City: drive, park, tow, lift and put out fires from the cockpit."};
    app.add_flag("--headless", o.headless, "Run without a window or sound, as fast as possible");
    app.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::Range(0, 1000000000));
    // Range alone lets NaN through (every comparison with it is false).
    const CLI::Validator finite(
        [](std::string& text) {
            try {
                size_t used = 0;
                double v = std::stod(text, &used);
                // stod stops at the first character it cannot use: "0.5x" gives 0.5 with used = 3
                // of 4 and is refused. An empty result means valid; text that makes stod throw
                // falls through to the message below.
                if (used == text.size() && std::isfinite(v)) return std::string();
            } catch (const std::exception&) {
            }
            return "Value " + text + " is not a finite number";
        },
        "FINITE");
    app.add_option("--dt", o.dt, "Seconds per frame when headless")
        ->check(finite)
        ->check(CLI::Range(0.0001f, 1.0f));
    app.add_option("--data-dir", o.dataDir, "Folder for the save file, preferences and Player.log");
    // The range bounds the number only; RunGame compares it with the real scene count.
    app.add_option("--scene", o.scene, "Build index of the first scene (0 = loading, 1 = game)")
        ->check(CLI::Range(0, 1000));
    app.add_flag("--autoplay", o.autoplay, "Let the driving bot play");
    app.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file");
    app.add_option("--width", o.width, "Window width in pixels")->check(CLI::Range(64, 8192));
    app.add_option("--height", o.height, "Window height in pixels")->check(CLI::Range(64, 8192));
    app.add_flag("--no-audio", o.noAudio, "Play without sound");
    app.add_option("--log-level", o.logLevel, "Lowest level written to stderr and Player.log")
        ->check(CLI::IsMember({"info", "warning", "error"}));
    app.add_option("--assets", o.assets, "Folder holding the game's scenes/ and resources/");
    app.add_option("--frame-stats", o.frameStats,
                   "Write each frame's work time, present interval, draws and triangles to this CSV file");
    app.add_option(
           "--tool", o.tool,
           "Run a level-building tool on a template and write the file back: NAME TEMPLATE "
           "(ColliderSetter, GetNamesOfObjects.GetData, .SetData, .SetName; TEMPLATE as Levels/Level_8)")
        ->expected(2);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so this handler must stay first, or --help would
        // end as an error with code 2.
        exitCode = app.exit(e);
        return false;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        std::fprintf(stderr, "cockpit-city: %s (see --help)\n", what.c_str());
        exitCode = 2;
        return false;
    }
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    return true;
}

} // namespace cockpit
