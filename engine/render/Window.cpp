/*
 * Opens an SDL window with an OpenGL 3.3 core context and keeps the engine's view of it up to
 * date. Open does all the setup and returns a window only when the whole chain has succeeded.
 * After that, events arrive through HandleEvent, either from PumpEvents or from a caller with its
 * own event loop, and size changes pass through UpdateSize, which informs Screen and the resize
 * callback. The C functions at the end expose window creation and the Dear ImGui SDL backend.
 */
#include "engine/render/Window.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <sched.h>
#include <string>

// The SDL side of Window, built into the window platform module; Window::Create
// (WindowLoader.cpp) reaches it through cc_window_create.
namespace engine {

namespace {

// Adds no fields of its own: the SDL handles, size and flags it works on are inherited from
// Window. Open is the way to get a usable one, since it fills in those handles.
class SdlWindow final : public Window {
public:
    ~SdlWindow() override;
    void SetSize(int width, int height) override;
    void SetFullscreen(bool on) override;
    void HandleEvent(const void* sdlEvent) override;
    void PumpEvents() override;
    bool SetSwapInterval(int interval) override;
    void SwapBuffers() override;
    void MakeCurrent() override;
    int refreshRate() const override;

    static Window* Open(const WindowOptions& o, std::string* error);

private:
    void UpdateSize();
};

} // namespace

// Mesa's CPU rasteriser (llvmpipe) shares a frame out in screen tiles to one thread per core.
// On a machine with few cores (a phone-class device, or the game held to two) the X server
// and the game's own thread take a core now and then, the thread that lost it holds its
// tiles back and the whole frame waits for it: the frames take turns between short and some
// 15 ms longer. More threads than cores keep every core busy to the end of the frame. A
// thread count the user set is kept; the setting only matters to Mesa's software drivers,
// which read it when the display's GL is first opened.
static void SpreadSoftwareRasterising() {
    constexpr int kLeastThreads = 8;
    if (std::getenv("LP_NUM_THREADS")) return;
    cpu_set_t cores;
    CPU_ZERO(&cores);
    // Counts the cores this process may run on, not those installed, so a game pinned to two cores
    // on a large machine is recognised. If the query fails, the environment is left alone.
    if (sched_getaffinity(0, sizeof cores, &cores) != 0) return;
    if (CPU_COUNT(&cores) >= kLeastThreads) return;
    // With two usable cores this sets the variable to "8". The final 0 tells setenv not to replace
    // an existing value.
    setenv("LP_NUM_THREADS", std::to_string(kLeastThreads).c_str(), 0);
}

// Each failure undoes the steps already taken in reverse order, fills error if given and returns
// nullptr. On success the caller owns the returned window.
Window* SdlWindow::Open(const WindowOptions& o, std::string* error) {
    SpreadSoftwareRasterising();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // With high DPI allowed, the drawable can have more pixels than the window's nominal size,
    // which is why UpdateSize asks for the drawable size.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // The desktop variant of full screen keeps the display's current mode instead of switching to
    // o.width x o.height.
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* win = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       o.width, o.height, flags);
    if (!win) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(win);
    if (!ctx) {
        if (error) *error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(win, ctx);
    // Epoxy reports the version as 10 * major + minor, so 3.3 is 33. It asks the current context,
    // hence the SDL_GL_MakeCurrent before it.
    if (epoxy_gl_version() < 33) {
        if (error) *error = "OpenGL 3.3 is not available (got " + std::to_string(epoxy_gl_version()) + ")";
        SDL_GL_DeleteContext(ctx);
        SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto* w = new SdlWindow();
    w->_window = win;
    w->_context = ctx;
    w->_fullscreen = o.fullscreen;
    w->UpdateSize();
    Screen::SetFullScreen(w->_fullscreen);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Debug::Log(std::string("Window: ") + std::to_string(w->_width) + "x" + std::to_string(w->_height) +
               ", OpenGL " + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
               (renderer ? renderer : "?"));
    return w;
}

SdlWindow::~SdlWindow() {
    // Cleared before the context goes, so that whoever shares this flag can tell that GL calls for
    // it are no longer possible.
    _contextLife->live = false;
    // Teardown runs opposite to Open: context, window, then the video subsystem.
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Reads the size in pixels, falling back to the window size if SDL reports an empty drawable. The
// new values are stored and passed to Screen before onResize runs, so the callback sees them. An
// unchanged size does not trigger the callback.
void SdlWindow::UpdateSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(_window), &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(static_cast<SDL_Window*>(_window), &w, &h);
    bool changed = w != _width || h != _height;
    _width = w;
    _height = h;
    Screen::SetSize(w, h);
    if (changed && onResize) onResize(w, h);
}

void SdlWindow::SetFullscreen(bool on) {
    if (on == _fullscreen) return;
    if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(_window), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) !=
        0) {
        Debug::LogWarning(std::string("Window: cannot switch full screen: ") + SDL_GetError());
        // Screen is set back to the mode the window is really in, as the switch did not happen.
        Screen::SetFullScreen(_fullscreen);
        return;
    }
    _fullscreen = on;
    Screen::SetFullScreen(on);
    UpdateSize();
}

// Width and height are in SDL window units; on a display with a scale of 2, asking for 800 x 600
// can give a 1600 x 1200 drawable. Sizes of zero or less are ignored.
void SdlWindow::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    SDL_SetWindowSize(static_cast<SDL_Window*>(_window), width, height);
    UpdateSize();
}

void SdlWindow::HandleEvent(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
    case SDL_QUIT:
        Application::Quit();
        break;
    case SDL_WINDOWEVENT:
        // Events for other SDL windows in the process must not close or resize this one.
        if (e.window.windowID != SDL_GetWindowID(static_cast<SDL_Window*>(_window))) break;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            Application::Quit();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        // One resize by the user can deliver both events; the second finds the size unchanged, so
        // onResize runs once.
        case SDL_WINDOWEVENT_RESIZED:
            UpdateSize();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            bool f = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            // Passes on only real changes of focus, and only when an engine exists to receive
            // them.
            if (f != _focused) {
                _focused = f;
                if (Engine::Exists()) Engine::Get().SendApplicationFocus(f);
            }
            break;
        }
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        // Key repeats are skipped, or holding F11 would keep switching back and forth.
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
        break;
    default:
        break;
    }
}

// Drains the SDL queue into HandleEvent alone; events taken here do not reach the ImGui backend.
void SdlWindow::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(&e);
}

// Acts on the current GL context. False means the driver refused the interval, as some do with -1
// (adaptive sync).
bool SdlWindow::SetSwapInterval(int interval) {
    return SDL_GL_SetSwapInterval(interval) == 0;
}

void SdlWindow::SwapBuffers() {
    // The swap may block until the display refreshes; the two time stamps enclose that wait.
    _swapStart = std::chrono::steady_clock::now();
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window));
    _swapEnd = std::chrono::steady_clock::now();
}

void SdlWindow::MakeCurrent() {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), static_cast<SDL_GLContext>(_context));
}

// Asks SDL on each call, so the answer follows a window moved to another display. Falls back to 60
// when the display is unknown, the query fails or SDL reports the rate as 0 (unspecified).
int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode;
    int index = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(_window));
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

} // namespace engine

// The module's entry points (looked up by name, so plain C names).
extern "C" {

// C linkage fixes only the name: a std::string pointer still crosses the boundary, so both sides
// need the same C++ library ABI. options must not be null; error may be.
engine::Window* cc_window_create(const engine::WindowOptions* options, std::string* error) {
    return engine::SdlWindow::Open(*options, error);
}

// Needs an ImGui context and a window whose native handle is an SDL_Window. It comes before the
// other three ImGui calls.
bool cc_imgui_platform_start(engine::Window* window) {
    return ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window->nativeWindow()),
                                        window->glContext());
}

// Call once per frame, before ImGui::NewFrame, which uses the display size and timing set here.
void cc_imgui_platform_new_frame() {
    ImGui_ImplSDL2_NewFrame();
}

// Drops the backend's return value, so the caller is not told whether ImGui handled the event.
void cc_imgui_platform_event(const void* sdlEvent) {
    ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(sdlEvent));
}

// Has to run while the ImGui context still exists, because the backend keeps its data there.
void cc_imgui_platform_stop() {
    ImGui_ImplSDL2_Shutdown();
}

} // extern "C"
