// Every folder's type registration and every subsystem's installation, in one place, so that
// the executable, the scenario tests and the benchmarks start the game the same way.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace cockpit {

/// Registers the types of every folder, engine first, then the game's.
void RegisterAllTypes();

struct ModuleOptions {
    bool headless = true;
    bool audio = true;
    int width = 540, height = 960;
    std::string screenshotPath;
    /// Headless: still build the draw lists that a window would draw, so that the render
    /// figures (draw and triangle counts) are real. Off, a headless frame spends nothing on
    /// the 3D scene; the executable turns it on when it writes frame statistics.
    bool headlessRenderFigures = false;
};

/// Joins every subsystem to the engine's frame loop. False when a window was asked for and
/// could not be opened (the reason is logged).
bool InstallModules(engine::Engine& engine, const ModuleOptions& options);

} // namespace cockpit
