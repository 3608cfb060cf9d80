// The render module's state in an engine: the enabled render components, the scene-wide
// look, the particles' collision query and what InstallRender set up (window, back end,
// frame figures and pacing). Internal to the render module.
#pragma once

#include "engine/core/FramePacer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct RenderInstallation {
    using Clock = std::chrono::steady_clock;
    Engine* engine = nullptr;
    RenderOptions options;
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderBackend> backend;
    SceneRenderer scene;
    RenderStats stats;
    std::vector<int> hooks;
    int sdlListener = 0;
    std::vector<std::string> screenshotRequests;
    FramePacer pacer;
    /// When the current frame's first hook ran.
    Clock::time_point frameStart = Clock::now();
    bool presentedOnce = false;
    float frameDelta = 1.0f / 60.0f;
    int swapInterval = -1;
    bool drewFrame = false;
    /// The 3D scene's render scale, chosen from the frames' work (RenderSettings::renderScale).
    RenderScaleControl sceneScale;
    /// The active scene the scale last measured (a new one settles first).
    int scaleScene = -1;
};

struct RenderModule {
    RenderWorld world;
    RenderSettings settings;
    ParticleSystem::CollisionQuery particleCollisions;
    RenderInstallation installation;

    /// The running engine's render state (made on first use).
    static RenderModule& Get();
};

} // namespace engine
