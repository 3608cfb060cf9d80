// Shared set-up of the fuzz targets: one headless engine for the whole run, on a data folder
// and an asset folder of its own, with the log kept off the terminal.
#pragma once

#include "engine/core/Engine.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace fuzz {

struct Folders {
    std::string data;
    std::string assets;
};

/// Makes the folders (in /dev/shm, else $TMPDIR) and starts the engine once; later calls return the same.
const Folders& StartEngine(void (*registerTypes)());

/// Removes every file in folder (the previous input's leftovers: kept-aside copies and such).
void EmptyFolder(const std::string& folder);

/// Writes bytes to file, replacing it.
void WriteFile(const std::string& file, const uint8_t* data, size_t size);

/// Stops the run with a message when an expectation does not hold (libFuzzer reports it).
[[noreturn]] void Fail(const std::string& what);

} // namespace fuzz
