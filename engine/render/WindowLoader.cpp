// The engine's side of the window: Window::Create and the GL back end come from the window
// platform module, opened here on the first request.
#include "engine/render/WindowLoader.h"

#include "engine/core/Application.h"
#include "engine/platform/PlatformModule.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"

namespace engine {

namespace {

// F is the plain function signature, such as void(), and must match what the module exports under
// name.
template <class F> F* WindowEntry(const char* name, std::string* error) {
    return PlatformFunction<F>(PlatformModule::Window, name, error);
}

/// An entry point that only runs once a window exists (the module is open then).
template <class F> F* LoadedWindowEntry(const char* name) {
    // Tested first so that a frame, event or stop call made before there is a window does nothing
    // instead of opening the module itself.
    if (!PlatformModuleLoaded(PlatformModule::Window)) return nullptr;
    return WindowEntry<F>(name, nullptr);
}

} // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
    std::string why;
    auto* create = WindowEntry<Window*(const WindowOptions*, std::string*)>("cc_window_create", &why);
    if (!create) {
        if (error) *error = why;
        return nullptr;
    }
    // The caller takes ownership of the new window. A null result becomes an empty pointer, with
    // the reason left to the module through error, which may be null here.
    return std::unique_ptr<Window>(create(&options, error));
}

void Window::SyncWithScreen() {
    // Compares first, so repeated calls cost nothing until the two flags differ.
    if (Screen::fullScreen() != _fullscreen) SetFullscreen(Screen::fullScreen());
}

std::unique_ptr<RenderBackend> CreateGLBackend(Window& window, std::string* error) {
    std::string why;
    auto* create = WindowEntry<RenderBackend*(Window*, std::string*)>("cc_gl_backend_create", &why);
    if (!create) {
        if (error) *error = why;
        return nullptr;
    }
    return std::unique_ptr<RenderBackend>(create(&window, error));
}

bool StartImGuiPlatform(Window& window) {
    std::string why;
    auto* start = WindowEntry<bool(Window*)>("cc_imgui_platform_start", &why);
    // A missing entry point gives the same false as a refusal by ImGui.
    return start && start(&window);
}

void NewImGuiPlatformFrame() {
    static void (*frame)() = nullptr;
    // Only a found pointer is kept: while the window module is closed the look-up is repeated on
    // the next call. The event and stop functions below do the same.
    if (!frame) frame = LoadedWindowEntry<void()>("cc_imgui_platform_new_frame");
    if (frame) frame();
}

void ImGuiPlatformEvent(const void* sdlEvent) {
    static void (*handle)(const void*) = nullptr;
    if (!handle) handle = LoadedWindowEntry<void(const void*)>("cc_imgui_platform_event");
    if (handle) handle(sdlEvent);
}

void StopImGuiPlatform() {
    static void (*stop)() = nullptr;
    if (!stop) stop = LoadedWindowEntry<void()>("cc_imgui_platform_stop");
    if (stop) stop();
}

} // namespace engine
