/*
 * Gives the fuzz targets one engine per process and a few file helpers. The first StartEngine call
 * makes the folders, registers the types and creates the engine; later calls return at once and
 * ignore their argument.
 */
#include "fuzz/FuzzSupport.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fuzz {

namespace fs = std::filesystem;

const Folders& StartEngine(void (*registerTypes)()) {
    static Folders folders;
    static std::unique_ptr<engine::Engine> engine;
    if (engine) return folders;
    // A memory file system where there is one: every save syncs to disk, which would make
    // the file fuzzers a hundred times slower.
    std::error_code ec;
    fs::path tmp = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    // The process id keeps fuzzers running side by side out of each other's folders.
    fs::path base = tmp / ("cc-fuzz-" + std::to_string(::getpid()));
    folders.data = (base / "data").string();
    folders.assets = (base / "assets").string();
    fs::create_directories(folders.data);
    fs::create_directories(base / "assets" / "resources");
    fs::create_directories(base / "assets" / "scenes");
    engine::Debug::SetStderr(false);
    registerTypes();
    engine::EngineConfig config;
    config.dataDir = folders.data;
    config.assetRoots = {folders.assets};
    engine = std::make_unique<engine::Engine>(config);
    engine::InstallSceneSystem(*engine);
    // Registered after both statics exist, so it runs before their destructors. The engine goes
    // first, while its data folder is still there.
    std::atexit([] {
        engine.reset();
        std::error_code error;
        fs::remove_all(fs::path(folders.data).parent_path(), error);
    });
    return folders;
}

// A folder that cannot be opened yields no entries instead of throwing.
void EmptyFolder(const std::string& folder) {
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(folder, ec))
        fs::remove_all(entry.path(), ec);
}

// The temporary stream closes at the end of the statement, so the bytes are handed over before the
// function returns.
void WriteFile(const std::string& file, const uint8_t* data, size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    // Aborting skips the exit handler, so the run's folders stay on disk.
    std::abort();
}

} // namespace fuzz
