// Start-up and the main loop of the game, for a window or headless.
#pragma once

#include "app/AppOptions.h"

namespace cockpit {

/// Registers every type, starts the engine, loads the first scene and runs until the end.
/// Returns the process exit code.
int RunGame(const AppOptions& options);

} // namespace cockpit
