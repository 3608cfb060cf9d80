#include "engine/core/Application.h"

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
    int sleepTimeout = int(SleepTimeout::SystemSetting);
    bool fullScreen = false;
};
AppState& S() {
    static AppState s;
    return s;
}
} // namespace

bool Application::isPlaying() {
    return S().playing;
}
int Application::targetFrameRate() {
    return S().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    S().targetFrameRate = fps;
}
const std::string& Application::productName() {
    return S().productName;
}
void Application::SetProductName(std::string name) {
    S().productName = std::move(name);
}
const std::string& Application::persistentDataPath() {
    return S().dataPath;
}
const std::string& Application::version() {
    return S().version;
}
void Application::Quit() {
    S().quit = true;
}
bool Application::quitRequested() {
    return S().quit;
}
void Application::SetPlaying(bool playing) {
    S().playing = playing;
}
void Application::SetPersistentDataPath(std::string path) {
    S().dataPath = std::move(path);
}
void Application::ResetQuit() {
    S().quit = false;
}

int QualitySettings::vSyncCount() {
    return S().vSyncCount;
}
void QualitySettings::SetVSyncCount(int c) {
    S().vSyncCount = c < 0 ? 0 : (c > 4 ? 4 : c);
}

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
float Screen::dpi() {
    return 96.0f;
}
int Screen::sleepTimeout() {
    return S().sleepTimeout;
}
void Screen::SetSleepTimeout(int t) {
    S().sleepTimeout = t;
}
bool Screen::fullScreen() {
    return S().fullScreen;
}
void Screen::SetFullScreen(bool on) {
    S().fullScreen = on;
}
void Screen::SetSize(int w, int h) {
    S().width = w;
    S().height = h;
}

} // namespace engine
