// The render subsystem: installs the window (or the null renderer for headless runs) into the
// frame loop, draws the 3D scene every frame, paces frames and takes screenshots.
//
// Render hooks, by order (other modules add theirs between):
//     0  the 3D scene (every camera, in depth order; at the render scale, RenderScale.h, and
//        stretched over the frame when that is below 1)
//   100  UI (screen-space canvases)
//   200  debug console
//  1000  screenshot, then swap and frame pacing
// All of them draw into the same frame (an off-screen framebuffer shown at 1000), so a
// screenshot holds the UI and the console too; everything after the 3D scene is drawn at the
// window's full size. A LateUpdateEnd hook (order 500) advances
// particles and trails before drawing.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class Window;
class Texture;
class RenderBackend;

struct RenderOptions {
    /// No window: the null renderer does everything but touch pixels.
    bool headless = true;
    /// Window client size in pixels (portrait by default).
    int width = 540, height = 960;
    std::string title = "Cockpit City";
    bool fullscreen = false;
    /// A window that is never shown (off-screen tests).
    bool hiddenWindow = false;
    /// Written as PNG when the engine shuts down, holding the last frame drawn. Headless runs
    /// have no pixels: a warning is logged and nothing is written.
    std::string screenshotPath;
    /// Headless only: build every camera's draw lists (culling, lights, sorting, batching)
    /// although nothing is drawn, so that RenderFrameStats and Renderer::isVisible say what a
    /// window would show. Off, a headless frame skips the 3D scene: the figures stay zero and
    /// no renderer counts as visible. Particles and trails advance either way.
    bool headlessCollect = true;
};

/// Figures of the last frame drawn.
struct RenderStats {
    /// GL draws issued (or that would be, in the null renderer) for the 3D scene, shadow
    /// maps included; draws of the same mesh and state are instanced together.
    int drawCalls = 0;
    /// Renderer draws before instancing (meshes, lines, particle systems, ...).
    int items = 0;
    int triangles = 0;
    int cameras = 0;
    /// Live particles drawn.
    int particles = 0;
    /// Meshes drawn into the sun's shadow maps.
    int shadowCasters = 0;
    /// The share of the frame's width and height the 3D scene was drawn at (RenderSettings).
    float renderScale = 1.0f;
    /// CPU milliseconds spent drawing the 3D scene (hook order 0).
    double sceneMs = 0.0;
    /// Milliseconds from the previous frame's present to this one's (windowed runs).
    double frameMs = 0.0;
    long frame = 0;
};

namespace RenderOrder {
constexpr int Scene = 0;
constexpr int UI = 100;
constexpr int DebugConsole = 200;
constexpr int Present = 1000;
} // namespace RenderOrder

/// Joins the frame loop of engine. With options.headless == false it opens the window; when
/// that fails (no display, no OpenGL 3.3) it logs the reason, falls back to the null renderer
/// and returns false. Screen's size follows the window (or options' size when headless).
bool InstallRender(Engine& engine, const RenderOptions& options);

/// Registers the render components, records and enumerations with the type registry, and the
/// asset loaders for sprites ("Sprites/Coin" → resources/Sprites/Coin.png), textures (PNG),
/// meshes (the primitive names "Cube", "Sphere", ...) and fonts ("DejaVuSans",
/// "DejaVuSans-Bold" from the system, or resources/<path>.ttf).
void RegisterRenderTypes();

/// The window of the installed renderer, or nullptr when headless.
Window* RenderWindow();
/// The installed back end (GL, or the null back end when headless), or nullptr when the
/// render module is not installed. Other modules draw through it (UI, debug console).
RenderBackend* CurrentRenderBackend();
bool RenderIsHeadless();
const RenderStats& RenderFrameStats();

/// Writes the frame being drawn (after every render hook up to the present) to a PNG file.
/// False when there are no pixels (headless) — a warning is logged then.
bool RequestScreenshot(const std::string& path);
/// The last frame drawn as a texture (bottom row first), or nullptr when headless.
std::shared_ptr<Texture> CaptureFrame();

/// Real seconds between the last two presented frames, pacing included; what a windowed
/// main loop passes to Engine::Step. 1/60 before two frames have been shown.
float RenderFrameDeltaTime();

} // namespace engine
