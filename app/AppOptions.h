// The command line of cockpit-city.
#pragma once

#include <string>
#include <vector>

namespace cockpit {

struct AppOptions {
    bool headless = false;
    /// Stop after this many frames; 0 = run until the window closes (headless: until quit).
    int frames = 0;
    /// Seconds per frame when headless.
    float dt = 1.0f / 60.0f;
    /// Persistent data folder; default $XDG_DATA_HOME/cockpit-city (or ~/.local/share/cockpit-city).
    std::string dataDir;
    /// Build index of the first scene.
    int scene = 0;
    /// The driving bot plays.
    bool autoplay = false;
    std::string screenshot;
    int width = 540;
    int height = 960;
    bool noAudio = false;
    /// info, warning or error.
    std::string logLevel = "info";
    /// Folder holding scenes/ and resources/ (default: the installed or source assets).
    std::string assets;
    /// CSV file receiving every frame's work time, present interval and draw counts.
    std::string frameStats;
    /// --tool NAME TEMPLATE: run a level-building tool on a template file instead of the game.
    std::vector<std::string> tool;
};

/// Parses argv into options. False when the program should exit now with exitCode
/// (0 after --help, non-zero with a one-line message on stderr for a bad argument).
bool ParseOptions(int argc, char** argv, AppOptions& options, int& exitCode);

/// The default data folder for this user.
std::string DefaultDataDir();

} // namespace cockpit
