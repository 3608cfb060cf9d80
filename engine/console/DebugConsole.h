// DebugConsole: the in-game debug console, drawn with Dear ImGui over the game and the UI
// (render order 200). It shows the engine log with its rich-text colours and bold runs, a
// level filter with counts, a search box and a clear button, the frame rate, a graph of the
// last frames' present intervals and work times (FrameStats), and pages that
// other modules add (the ads service's mediation debugger). The backquote key opens and
// closes it. Headless runs have no console: InstallConsole does nothing there.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Engine;
class ConsoleLog;

class DebugConsole {
public:
    static bool isInstalled();
    static bool isOpen();
    /// No effect when the console is not installed (headless).
    static void Open();
    static void Close();
    static void Toggle();

    /// Adds a tab drawn by draw (Dear ImGui calls, inside the console window); returns an id.
    static int AddPage(std::string title, std::function<void()> draw);
    static void RemovePage(int id);
    /// The id of the page with that title, or 0.
    static int FindPage(std::string_view title);
    /// Opens the console with that page in front (the page is remembered headless too).
    static void ShowPage(int id);
    /// The page last asked for by ShowPage (0 = none).
    static int requestedPage();

    /// The lines the console keeps (collected from the moment it is installed).
    static ConsoleLog& log();
    /// Frames per second over the last half second of real time.
    static float frameRate();
};

/// Joins the console to the engine's frame loop of a windowed run: a PlatformEvents hook
/// (order 30) toggles it on the backquote key, a Render hook (order 200) draws it, a Shutdown
/// hook frees Dear ImGui. Starts open when openAtStart. Headless: nothing is installed.
void InstallConsole(Engine& engine, bool openAtStart);

/// Registers the console folder's components (FpsLabel).
void RegisterConsoleTypes();

} // namespace engine
