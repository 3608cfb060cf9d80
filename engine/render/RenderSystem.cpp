#include "engine/render/RenderSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/GLBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/render/WindowLoader.h"

#include <chrono>
#include <cmath>

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

using Installation = RenderInstallation;

Installation& State() {
    return RenderModule::Get().installation;
}

void WriteScreenshot(const std::string& path) {
    Installation& s = State();
    if (!s.backend || !s.backend->hasPixels()) {
        Debug::LogWarning("Render: no screenshot written to " + path + " (a headless run has no pixels)");
        return;
    }
    if (!s.drewFrame) {
        Debug::LogError("Render: no screenshot written to " + path + " (no frame was drawn)");
        return;
    }
    auto frame = s.backend->ReadFrame();
    std::string error;
    if (!frame || !frame->SavePng(path, &error))
        Debug::LogError("Render: screenshot failed: " + error);
    else
        Debug::Log("Render: screenshot written to " + path);
}

// The length of a frame's slot. Vertical sync wins over the frame-rate target; zero runs free.
FramePacer::Duration FramePeriod() {
    Installation& s = State();
    int vsync = QualitySettings::vSyncCount();
    if (s.window && vsync != s.swapInterval) {
        s.swapInterval = vsync;
        bool taken = s.window->SetSwapInterval(vsync);
        if (!taken) Debug::LogWarning("Render: the driver refuses swap interval " + std::to_string(vsync));
        // A swap that waits for the display paces the frames itself; where the driver refuses
        // (or, as virtual displays do, accepts and ignores it) the refresh rate is kept here.
        s.pacer.SetDriverSync(taken && vsync > 0);
    }
    double seconds = 0.0;
    if (vsync > 0)
        seconds = double(vsync) / double(s.window ? s.window->refreshRate() : 60);
    else if (Application::targetFrameRate() > 0)
        seconds = 1.0 / double(Application::targetFrameRate());
    return std::chrono::duration_cast<FramePacer::Duration>(std::chrono::duration<double>(seconds));
}

// Presents the frame: waits out the rest of its slot (windowed runs), swaps, and records what
// the frame cost.
void PresentFrame() {
    Installation& s = State();
    Clock::time_point ready = Clock::now();
    FramePacer::Duration period = FramePacer::Duration::zero();
    if (s.window) {
        period = FramePeriod();
        if (period > FramePacer::Duration::zero() && !s.pacer.driverPaces()) {
            // Drawn to the end before the wait, so that what the frame cost counts as its work
            // and the swap at the deadline does not stretch with the drawing.
            s.backend->FinishFrame();
            ready = Clock::now();
        }
        s.pacer.WaitForSlot(period);
    }
    s.backend->Present();
    const Clock::time_point presented = Clock::now();
    const FramePacer::Duration interval = s.pacer.Presented(presented);
    const bool first = !s.presentedOnce;
    s.presentedOnce = true;
    if (s.window && !first) {
        double dt = std::chrono::duration<double>(interval).count();
        s.frameDelta = float(dt);
        s.stats.frameMs = dt * 1000.0;
    }
    FrameSample sample;
    sample.frame = Time::frameCount();
    sample.workMs = std::chrono::duration<double, std::milli>(ready - s.frameStart).count();
    sample.intervalMs = first ? -1.0 : std::chrono::duration<double, std::milli>(interval).count();
    sample.draws = s.stats.drawCalls;
    sample.triangles = s.stats.triangles;
    FrameStats::Record(sample);
    // The next frames' scene size follows what this one cost against its slot (paced
    // windowed frames only; an unpaced run has no slot to fit).
    const float before = s.sceneScale.scale();
    if (s.engine) {
        const int scene = s.engine->activeScene().handle;
        if (scene != s.scaleScene) {
            s.scaleScene = scene;
            s.sceneScale.Settle();
        }
    }
    s.sceneScale.Frame(RenderSettings::current().renderScale, sample.workMs,
                       s.window && !first ? std::chrono::duration<double, std::milli>(period).count() : 0.0);
    if (s.sceneScale.scale() != before)
        Debug::Log("Render: the 3D scene is drawn at " +
                   std::to_string(int(std::lround(s.sceneScale.scale() * 100))) + " % of the window's size");
}

void Uninstall() {
    Installation& s = State();
    if (s.engine && !s.engine->isShutDown())
        for (int id : s.hooks)
            s.engine->RemoveHook(id);
    if (s.sdlListener) Input::RemoveSdlEventListener(s.sdlListener);
    s.backend.reset();
    s.window.reset();
    s = Installation{};
}

} // namespace

bool InstallRender(Engine& engine, const RenderOptions& options) {
    Uninstall();
    Installation& s = State();
    s.engine = &engine;
    s.options = options;
    RenderWorld::Get().frame = 0;
    bool ok = true;
    if (!options.headless) {
        WindowOptions wo;
        wo.title = options.title;
        wo.width = options.width;
        wo.height = options.height;
        wo.fullscreen = options.fullscreen;
        wo.hidden = options.hiddenWindow;
        std::string error;
        s.window = Window::Create(wo, &error);
        if (s.window) {
            s.backend = CreateGLBackend(*s.window, &error);
            if (!s.backend) s.window.reset();
        }
        if (!s.backend) {
            Debug::LogError("Render: " + error + "; running without a window");
            ok = false;
        }
    }
    if (!s.backend) {
        s.backend = std::make_unique<NullBackend>();
        Screen::SetSize(options.width, options.height);
    }

    // The frame's work is timed from its first hook (before a pending scene load).
    s.hooks.push_back(
        engine.AddHook(EnginePhase::PlatformEvents, -2000, [] { State().frameStart = Clock::now(); }));
    if (s.window) {
        // Events reach the window through the input module when it polls SDL; otherwise
        // the window polls them itself.
        s.sdlListener = Input::AddSdlEventListener([](const void* e) {
            if (State().window) State().window->HandleEvent(e);
        });
        s.hooks.push_back(engine.AddHook(EnginePhase::PlatformEvents, 10, [] {
            Installation& st = State();
            if (!st.window) return;
            if (InstalledInputBackend() != InputBackend::Sdl) st.window->PumpEvents();
            st.window->SyncWithScreen();
        }));
    }
    UsePhysicsForParticleCollisions();
    s.hooks.push_back(engine.AddHook(EnginePhase::LateUpdateEnd, 500, [] { SimulateRenderers(); }));
    s.hooks.push_back(engine.AddHook(EnginePhase::Render, RenderOrder::Scene, [] {
        Installation& st = State();
        if (!st.window && !st.options.headlessCollect) {
            // Nothing will ever be drawn: the frame still counts, so that the figures read
            // as an empty frame of this number.
            st.scene.SkipFrame(st.stats);
            return;
        }
        auto start = Clock::now();
        int w = st.window ? st.window->width() : Screen::width();
        int h = st.window ? st.window->height() : Screen::height();
        st.scene.Render(*st.backend, w, h, st.stats, st.sceneScale.scale());
        st.drewFrame = true;
        st.stats.sceneMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }));
    s.hooks.push_back(engine.AddHook(EnginePhase::Render, RenderOrder::Present, [] {
        Installation& st = State();
        for (const std::string& path : st.screenshotRequests)
            WriteScreenshot(path);
        st.screenshotRequests.clear();
        PresentFrame();
    }));
    s.hooks.push_back(engine.AddHook(EnginePhase::Shutdown, 1000, [] {
        Installation& st = State();
        if (!st.options.screenshotPath.empty()) WriteScreenshot(st.options.screenshotPath);
        // The engine removes its hooks itself; the window closes now.
        st.hooks.clear();
        Uninstall();
    }));
    return ok;
}

Window* RenderWindow() {
    return State().window.get();
}
RenderBackend* CurrentRenderBackend() {
    auto* s = Engine::CurrentModule<RenderModule>();
    return s ? s->installation.backend.get() : nullptr;
}
bool RenderIsHeadless() {
    return !State().window;
}
const RenderStats& RenderFrameStats() {
    return State().stats;
}
float RenderFrameDeltaTime() {
    return State().frameDelta;
}

bool RequestScreenshot(const std::string& path) {
    Installation& s = State();
    if (!s.backend || !s.backend->hasPixels()) {
        Debug::LogWarning("Render: no screenshot written to " + path + " (a headless run has no pixels)");
        return false;
    }
    s.screenshotRequests.push_back(path);
    return true;
}

std::shared_ptr<Texture> CaptureFrame() {
    Installation& s = State();
    if (!s.backend || !s.backend->hasPixels() || !s.drewFrame) return nullptr;
    return s.backend->ReadFrame();
}

} // namespace engine
