/*
 * Gives each test a headless engine on its own temporary folder. SetUp makes the folder, registers
 * types and starts the engine; Restart repeats only the last step, so files in the folder carry
 * over.
 */
#include "tests/support/EngineTest.h"

#include "engine/core/Register.h"

#include <cstdlib>
#include <filesystem>
#include <random>

namespace testsupport {

TempDir::TempDir() {
    auto base = std::filesystem::temp_directory_path();
    std::random_device rd;
    for (int i = 0; i < 100; ++i) {
        auto p = base / ("cc-test-" + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(p, ec)) {
            _path = p.string();
            return;
        }
    }
    ADD_FAILURE() << "cannot create a temporary folder";
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
}

std::string SourceDir() {
    if (const char* env = std::getenv("CC_SOURCE_DIR")) return env;
    return CC_SOURCE_DIR_FALLBACK;
}

std::string BuildAssetsDir() {
    return CC_BUILD_ASSETS_DIR;
}

void EngineTest::RegisterTypes() {
    engine::RegisterCoreTypes();
}

void EngineTest::StartEngine() {
    engine::EngineConfig config;
    config.headless = true;
    config.headlessStep = 1.0f / 60.0f;
    config.dataDir = dataDir->path();
    config.assetRoots = {SourceDir() + "/assets", BuildAssetsDir()};
    // Configure() sees the defaults filled in and can replace any of them, since the engine is
    // built from the result.
    Configure(config);
    engine = std::make_unique<engine::Engine>(config);
    InstallSubsystems(*engine);
}

void EngineTest::SetUp() {
    dataDir = std::make_unique<TempDir>();
    RegisterTypes();
    StartEngine();
}

void EngineTest::TearDown() {
    engine.reset();
    dataDir.reset();
}

void EngineTest::Restart() {
    // The old engine must go first: the assignment in StartEngine() alone would construct the new
    // one while the old still existed.
    engine.reset();
    StartEngine();
}

} // namespace testsupport
