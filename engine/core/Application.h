// Application-wide settings and facts: playing flag, frame pacing, product name, data folder,
// platform flags; the screen and quality settings that go with them.
#pragma once

#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

class Application {
public:
    /// True while the engine runs; false during shutdown (awaited waits then yield false).
    static bool isPlaying();
    /// Frames per second to aim at in a window; -1 = as fast as the display allows.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static const std::string& productName();
    static void SetProductName(std::string name);
    /// The folder for saves, preferences and logs (created at start).
    static const std::string& persistentDataPath();
    static const std::string& version();
    static bool isEditor() { return false; }
    static bool isMobilePlatform() { return false; }
    static RuntimePlatform platform() { return RuntimePlatform::LinuxPlayer; }
    /// Asks the frame loop to stop after this frame.
    static void Quit();
    static bool quitRequested();

    /// Engine use.
    static void SetPlaying(bool playing);
    static void SetPersistentDataPath(std::string path);
};

class QualitySettings {
public:
    /// 0 = no vertical sync; 1 = wait for every display refresh.
    static int vSyncCount();
    static void SetVSyncCount(int count);
};

enum class SleepTimeout { NeverSleep = -1, SystemSetting = -2 };

class Screen {
public:
    /// Window size in pixels (set by the window or the headless runner).
    static int width();
    static int height();
    static float dpi();
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
    static void SetSleepTimeout(SleepTimeout t) { SetSleepTimeout(int(t)); }
    static bool fullScreen();
    static void SetFullScreen(bool on);
    /// Engine use.
    static void SetSize(int width, int height);
};

} // namespace engine
