#include "app/GameApp.h"

#include "app/Autoplay.h"
#include "app/GameModules.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FileUtil.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cockpit {

static std::vector<std::string> AssetRoots(const AppOptions& o) {
    if (!o.assets.empty()) return {o.assets};
    // The designer data in the source tree first, then what the build generated (sounds, sprites).
    return {CC_SOURCE_ASSETS, CC_BUILD_ASSETS};
}

static engine::LogType ParseLevel(const std::string& s) {
    if (s == "warning") return engine::LogType::Warning;
    if (s == "error") return engine::LogType::Error;
    return engine::LogType::Info;
}

namespace {

// The data folder belongs to one running game: two would overwrite each other's saves and
// preferences. The lock is held (by the open descriptor) until the process ends.
class DataFolderLock {
public:
    ~DataFolderLock() {
        if (_fd >= 0) ::close(_fd);
    }
    /// False when another process holds the lock. Where locks cannot be had at all (a file
    /// system without them, a folder that cannot take the lock file) the game still runs:
    /// `warning` says so.
    bool Take(const std::string& dir, std::string& error, std::string& warning) {
        std::string file = engine::FileUtil::Join(dir, "cockpit-city.lock");
        _fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (_fd < 0) {
            warning = "cannot open " + file + " (" + std::strerror(errno) +
                      "); another game on this data folder would not be noticed";
            return true;
        }
        if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EWOULDBLOCK) {
            error = "the data folder " + dir + " is in use by another running game (" + file +
                    " is locked); close it or use --data-dir";
            return false;
        }
        warning = "cannot lock " + file + " (" + std::strerror(errno) +
                  "); another game on this data folder would not be noticed";
        return true;
    }

private:
    int _fd = -1;
};

// Removes the temporary files (<file>.json.tmp.XXXXXX) that a run killed during a write left
// behind. Only while holding the folder's lock: then no other game can be writing one now.
void RemoveStaleTemporaryFiles(const std::string& dir) {
    auto isTemporary = [](const std::string& name) {
        size_t mark = name.rfind(".json.tmp.");
        if (mark == std::string::npos || mark == 0 || name.size() - mark != 16) return false;
        return std::all_of(name.end() - 6, name.end(), [](unsigned char c) { return std::isalnum(c); });
    };
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code fileError;
        if (!isTemporary(it->path().filename().string()) || !it->is_regular_file(fileError)) continue;
        if (std::filesystem::remove(it->path(), fileError))
            engine::Debug::Log("Removed " + it->path().string() + ", left by an interrupted write");
    }
}

// The modification time of a file, to tell whether a run wrote it; nothing when it is absent.
std::optional<struct timespec> ModifiedAt(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return st.st_mtim;
}

} // namespace

int RunGame(const AppOptions& o) {
    using namespace engine;
    Debug::SetMinimumLevel(ParseLevel(o.logLevel));
    if (std::error_code ec; !o.assets.empty() && !std::filesystem::is_directory(o.assets, ec)) {
        std::fprintf(stderr, "cockpit-city: --assets %s: no such folder\n", o.assets.c_str());
        return 2;
    }
    if (!FileUtil::CreateDirectories(o.dataDir)) {
        std::fprintf(stderr, "cockpit-city: cannot create the data folder %s\n", o.dataDir.c_str());
        return 1;
    }
    DataFolderLock lock;
    std::string lockError, lockWarning;
    if (!lock.Take(o.dataDir, lockError, lockWarning)) {
        std::fprintf(stderr, "cockpit-city: %s\n", lockError.c_str());
        return 1;
    }
    const auto screenshotBefore = o.screenshot.empty() ? std::nullopt : ModifiedAt(o.screenshot);
    if (!Debug::OpenFile(FileUtil::Join(o.dataDir, "Player.log")))
        Debug::LogWarning("Cannot open Player.log in " + o.dataDir);
    if (!lockWarning.empty())
        Debug::LogWarning("Data folder: " + lockWarning);
    else
        RemoveStaleTemporaryFiles(o.dataDir);

    RegisterAllTypes();

    EngineConfig config;
    config.headless = o.headless;
    config.headlessStep = o.dt;
    config.dataDir = o.dataDir;
    config.assetRoots = AssetRoots(o);
    Engine engine(config);
    if (std::string error; !o.frameStats.empty() && !FrameStats::WriteCsv(engine, o.frameStats, &error)) {
        std::fprintf(stderr, "cockpit-city: --frame-stats %s: cannot write (%s)\n", o.frameStats.c_str(),
                     error.c_str());
        return 2;
    }

    ModuleOptions modules;
    modules.headless = o.headless;
    modules.audio = !o.noAudio;
    modules.width = o.width;
    modules.height = o.height;
    modules.screenshotPath = o.screenshot;
    modules.headlessRenderFigures = !o.frameStats.empty();
    if (!InstallModules(engine, modules)) {
        std::fprintf(stderr,
                     "cockpit-city: cannot open a window (see the log); --headless runs without one\n");
        return 1;
    }

    if (o.autoplay) InstallAutoplay(engine);

    if (o.scene >= SceneManager::sceneCountInBuildSettings()) {
        std::fprintf(stderr, "cockpit-city: --scene %d: the build list has %d scenes\n", o.scene,
                     SceneManager::sceneCountInBuildSettings());
        return 2;
    }
    if (!SceneManager::LoadSceneNow(o.scene)) {
        std::fprintf(stderr, "cockpit-city: cannot load scene %d (see the log)\n", o.scene);
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int frames = 0;
    while (!Application::quitRequested() && (o.frames == 0 || frames < o.frames)) {
        float dt = o.dt;
        if (!o.headless) {
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (frames == 0 || dt <= 0.0f) dt = o.dt;
        }
        engine.Step(dt);
        ++frames;
    }
    engine.Shutdown();
    int status = 0;
    if (!o.screenshot.empty()) {
        // The renderer writes the screenshot at shutdown and logs why when it cannot.
        auto after = ModifiedAt(o.screenshot);
        bool written = after && (!screenshotBefore || after->tv_sec != screenshotBefore->tv_sec ||
                                 after->tv_nsec != screenshotBefore->tv_nsec);
        if (!written) {
            Debug::LogError("No screenshot was written to " + o.screenshot);
            std::fprintf(stderr, "cockpit-city: no screenshot was written to %s (see the log)\n",
                         o.screenshot.c_str());
            status = 1;
        }
    }
    Debug::OpenFile("");
    return status;
}

} // namespace cockpit
