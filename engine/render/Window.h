// Window: the SDL2 window with its OpenGL 3.3 core context (functions loaded by libepoxy).
// It keeps Screen's size and full-screen flag in sync, turns window events into engine
// events (close → Application::Quit, focus → OnApplicationFocus) and toggles full screen
// with F11. SDL and GL types stay out of this header: the handles are void pointers that
// the debug console casts back (SDL_Window*, SDL_GLContext). The SDL side is built into the
// window platform module (engine/platform), opened by Create the first time a window is
// asked for, so this is the interface the rest of the engine sees.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct WindowOptions {
    std::string title = "Cockpit City";
    /// Client size in screen pixels (portrait by default).
    int width = 540, height = 960;
    bool fullscreen = false;
    bool resizable = true;
    /// A window that is never shown (off-screen rendering for tests).
    bool hidden = false;
};

/// Shared by a window and the GPU objects made in its GL context: live until the context is
/// destroyed, so that an object freed later knows its names are gone with it.
struct GLContextLife {
    bool live = true;
};

class Window {
public:
    /// Opens the window and makes its GL context current. On failure (no display, no GL
    /// 3.3, no window module) returns nullptr and sets error.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error = nullptr);
    virtual ~Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The SDL_Window*.
    void* nativeWindow() const { return _window; }
    /// The SDL_GLContext.
    void* glContext() const { return _context; }
    const std::shared_ptr<GLContextLife>& contextLife() const { return _contextLife; }
    /// Drawable size in pixels (what Screen::width/height report).
    int width() const { return _width; }
    int height() const { return _height; }
    /// Resizes the window's client area (screen pixels); Screen follows when the window
    /// system confirms the new size.
    virtual void SetSize(int width, int height) = 0;
    bool fullscreen() const { return _fullscreen; }
    virtual void SetFullscreen(bool on) = 0;
    void ToggleFullscreen() { SetFullscreen(!_fullscreen); }
    bool focused() const { return _focused; }

    /// Handles one event (a const SDL_Event*): window close and SDL_QUIT quit the
    /// application, size changes update Screen and call onResize, focus changes reach the
    /// behaviours, F11 toggles full screen. Other events are ignored.
    virtual void HandleEvent(const void* sdlEvent) = 0;
    /// Polls every pending SDL event and handles it (for runs where no input module pumps
    /// the event queue).
    virtual void PumpEvents() = 0;
    /// Follows Screen::fullScreen() when game code changed it.
    void SyncWithScreen();

    /// 0 = no vertical sync, n = every n-th refresh. False when the driver refuses.
    virtual bool SetSwapInterval(int interval) = 0;
    /// Shows the back buffer. The swap returns once the window system has taken the frame
    /// (a software display copies it before returning), so its length varies with how soon the
    /// display server gets the CPU.
    virtual void SwapBuffers() = 0;
    /// When the last swap was called and when it returned (the epoch before the first); the
    /// gap between a frame's release and its present.
    std::chrono::steady_clock::time_point lastSwapStart() const { return _swapStart; }
    std::chrono::steady_clock::time_point lastSwapEnd() const { return _swapEnd; }
    virtual void MakeCurrent() = 0;
    /// Display refresh rate in Hz (60 when unknown).
    virtual int refreshRate() const = 0;

    /// Called with the new drawable size after a resize.
    std::function<void(int width, int height)> onResize;

protected:
    Window() = default;
    void* _window = nullptr;
    void* _context = nullptr;
    std::shared_ptr<GLContextLife> _contextLife = std::make_shared<GLContextLife>();
    int _width = 0, _height = 0;
    bool _fullscreen = false;
    bool _focused = true;
    std::chrono::steady_clock::time_point _swapStart{}, _swapEnd{};
};

/// Dear ImGui's SDL platform side (the debug console) on window: start (false when ImGui
/// refuses), one frame, one event (a const SDL_Event*), stop.
bool StartImGuiPlatform(Window& window);
void NewImGuiPlatformFrame();
void ImGuiPlatformEvent(const void* sdlEvent);
void StopImGuiPlatform();

} // namespace engine
