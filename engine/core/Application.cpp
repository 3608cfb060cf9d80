/*
 * Keeps the application, quality and screen settings in one AppState held by the engine. Setters
 * write through S(), which goes to Engine::Get(), while getters use Read(), which falls back to
 * fixed defaults when no engine is current. Quit and SetFullScreen only store a flag here; they
 * neither stop the loop nor touch a window themselves.
 */
#include "engine/core/Application.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct AppState {
    bool playing = false;
    bool quit = false;
    int targetFrameRate = -1;
    int vSyncCount = 1;
    std::string productName = "Cockpit City";
    std::string dataPath;
    std::string version = "1.0.0";
    int width = 540, height = 960;
    // Kept as an int, so SetSleepTimeout(int) can store values the enum does not name.
    int sleepTimeout = int(SleepTimeout::SystemSetting);
    bool fullScreen = false;
};
AppState& S() {
    return Engine::Get().Module<AppState>();
}
// With no engine running: the defaults, not playing.
const AppState& Read() {
    // Static, because getters such as productName() return references to its strings.
    static const AppState idle{};
    auto* s = Engine::CurrentModule<AppState>();
    return s ? *s : idle;
}
} // namespace

bool Application::isPlaying() {
    return Read().playing;
}
int Application::targetFrameRate() {
    return Read().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    S().targetFrameRate = fps;
}
const std::string& Application::productName() {
    return Read().productName;
}
void Application::SetProductName(std::string name) {
    S().productName = std::move(name);
}
const std::string& Application::persistentDataPath() {
    return Read().dataPath;
}
const std::string& Application::version() {
    return Read().version;
}
void Application::Quit() {
    S().quit = true;
}
bool Application::quitRequested() {
    return Read().quit;
}
void Application::SetPlaying(bool playing) {
    S().playing = playing;
}
void Application::SetPersistentDataPath(std::string path) {
    S().dataPath = std::move(path);
}

int QualitySettings::vSyncCount() {
    return Read().vSyncCount;
}
void QualitySettings::SetVSyncCount(int c) {
    // Clamped to 0 to 4: -1 becomes 0 and 7 becomes 4.
    S().vSyncCount = c < 0 ? 0 : (c > 4 ? 4 : c);
}

int Screen::width() {
    return Read().width;
}
int Screen::height() {
    return Read().height;
}
float Screen::dpi() {
    // A fixed figure, whatever the display.
    return 96.0f;
}
int Screen::sleepTimeout() {
    return Read().sleepTimeout;
}
void Screen::SetSleepTimeout(int t) {
    S().sleepTimeout = t;
}
bool Screen::fullScreen() {
    return Read().fullScreen;
}
void Screen::SetFullScreen(bool on) {
    S().fullScreen = on;
}
void Screen::SetSize(int w, int h) {
    S().width = w;
    S().height = h;
}

} // namespace engine
