#include "engine/render/RenderSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/GLBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

#include <chrono>
#include <thread>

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

// Waits out the rest of the frame's time slot. Vertical sync wins over the frame-rate
// target; where swapping does not wait for the display (virtual displays), the refresh rate
// stands in for it.
void PaceFrame() {
    Installation& s = State();
    int vsync = QualitySettings::vSyncCount();
    if (s.window && vsync != s.swapInterval) {
        s.swapInterval = vsync;
        if (!s.window->SetSwapInterval(vsync))
            Debug::LogWarning("Render: the driver refuses swap interval " + std::to_string(vsync));
    }
    double interval = 0.0;
    if (vsync > 0)
        interval = double(vsync) / double(s.window ? s.window->refreshRate() : 60) * 0.97;
    else if (Application::targetFrameRate() > 0)
        interval = 1.0 / double(Application::targetFrameRate());
    Clock::time_point now = Clock::now();
    if (s.presentedOnce && interval > 0.0) {
        auto deadline = s.lastPresent +
                        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
        if (deadline > now) {
            std::this_thread::sleep_until(deadline);
            now = Clock::now();
        }
    }
    if (s.presentedOnce) {
        double dt = std::chrono::duration<double>(now - s.lastPresent).count();
        s.frameDelta = float(dt);
        s.stats.frameMs = dt * 1000.0;
    }
    s.lastPresent = now;
    s.presentedOnce = true;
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
            auto gl = std::make_unique<GLBackend>(*s.window);
            if (gl->Init(&error))
                s.backend = std::move(gl);
            else
                s.window.reset();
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
        auto start = Clock::now();
        int w = st.window ? st.window->width() : Screen::width();
        int h = st.window ? st.window->height() : Screen::height();
        st.scene.Render(*st.backend, w, h, st.stats);
        st.drewFrame = true;
        st.stats.sceneMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }));
    s.hooks.push_back(engine.AddHook(EnginePhase::Render, RenderOrder::Present, [] {
        Installation& st = State();
        for (const std::string& path : st.screenshotRequests)
            WriteScreenshot(path);
        st.screenshotRequests.clear();
        st.backend->Present();
        if (st.window) PaceFrame();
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
