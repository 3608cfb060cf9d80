// The headless test fixture: a fresh Engine per test (fixed 1/60 s frames, a temporary data
// folder), with helpers to step frames or simulated seconds. Fixtures for other folders
// derive from it and install their subsystems in InstallSubsystems(). Every module keeps its
// state in the engine, so each test (and each Restart) starts afresh without resets.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testsupport {

/// A unique empty folder under the system temp folder, removed on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return _path; }
    std::string File(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

/// The source tree's root (for shipped assets): the CC_SOURCE_DIR environment variable when
/// set, else the folder the tests were built from.
std::string SourceDir();
/// The build's generated assets (sounds, sprites), searched after the source assets.
std::string BuildAssetsDir();

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Override to change the engine's configuration before it starts.
    virtual void Configure(engine::EngineConfig& config) { (void)config; }
    /// Override to register types and install subsystems (called before the engine starts
    /// and again with the engine, see InstallSubsystems).
    virtual void RegisterTypes();
    virtual void InstallSubsystems(engine::Engine& engine) { (void)engine; }

    /// Runs n headless frames.
    void Step(int frames = 1) { engine->RunFrames(frames); }
    /// Runs headless frames until seconds of unscaled time have passed.
    void Simulate(float seconds) { engine->RunSeconds(seconds); }
    /// Ends the engine and starts a new one on the same data folder (a game restart).
    void Restart();

    std::unique_ptr<TempDir> dataDir;
    std::unique_ptr<engine::Engine> engine;

private:
    void StartEngine();
};

} // namespace testsupport
