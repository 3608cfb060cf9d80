#include "engine/core/Engine.h"

#include "engine/core/Application.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <atomic>

namespace engine {

Engine::Engine(EngineConfig config) : _config(std::move(config)) {
    ENGINE_ASSERT(!s_current, "only one Engine may exist at a time");
    s_current = this;
    static std::atomic<std::uint64_t> s_lastId{0};
    _id = ++s_lastId;
    // The core modules first, so that they end last.
    Time::state();
    Random::InitState(_config.randomSeed);
    Application::SetPlaying(true);
    Application::SetPersistentDataPath(_config.dataDir);
    if (!_config.dataDir.empty()) {
        if (!FileUtil::CreateDirectories(_config.dataDir))
            Debug::LogError("Cannot create the data folder " + _config.dataDir);
        PlayerPrefs::Load(FileUtil::Join(_config.dataDir, "prefs.json"));
    } else {
        PlayerPrefs::Load("");
    }
    Scene keep;
    keep.handle = kDontDestroyOnLoadScene;
    keep.name = "DontDestroyOnLoad";
    keep.isLoaded = true;
    _scenes.push_back(keep);
    Scene s = CreateScene("Untitled");
    _activeScene = s.handle;
    MarkSceneLoaded(s.handle, true);
}

Engine::~Engine() {
    if (!_shutDown) Shutdown();
    DestroyModules();
    s_current = nullptr;
}

void Engine::ReportException(std::string_view what, std::exception_ptr error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Debug::LogError("Exception in " + std::string(what) + ": " + e.what());
    } catch (...) {
        Debug::LogError("Unknown exception in " + std::string(what));
    }
}

// ---- module state ----

size_t Engine::NextModuleSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void Engine::AddModule(size_t slot, std::unique_ptr<ModuleBase> module) {
    if (_moduleSlots.size() <= slot) _moduleSlots.resize(slot + 1, nullptr);
    _moduleSlots[slot] = module.get();
    _modules.push_back(std::move(module));
    Time::s_running = FindModule<Time::State>();
}

void Engine::DestroyModules() {
    // Newest first. A destructor that reaches a module already gone makes it afresh; that one
    // goes too, in a later turn of the loop.
    while (!_modules.empty()) {
        std::unique_ptr<ModuleBase> last = std::move(_modules.back());
        _modules.pop_back();
        for (auto& slot : _moduleSlots)
            if (slot == last.get()) slot = nullptr;
        Time::s_running = FindModule<Time::State>();
        last.reset();
    }
    _moduleSlots.clear();
    Time::s_running = nullptr;
}

// ---- hooks and posting ----

int Engine::AddHook(EnginePhase phase, int order, std::function<void()> fn) {
    int id = _nextHookId++;
    Hook h{id, phase, order, std::move(fn)};
    auto it = std::upper_bound(_hooks.begin(), _hooks.end(), h, [](const Hook& a, const Hook& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    _hooks.insert(it, std::move(h));
    ++_hooksVersion;
    return id;
}

void Engine::RemoveHook(int id) {
    if (std::erase_if(_hooks, [id](const Hook& h) { return h.id == id; }) > 0) ++_hooksVersion;
}

void Engine::RunHooks(EnginePhase phase) {
    // Hooks may add or remove hooks; a phase runs over the list as it stood when it began.
    // The list is copied only after a change and moved out while it runs, so a hook that
    // changes the hooks (or runs a phase again) never sees it altered under it.
    const size_t slot = size_t(phase);
    if (_hookRuns.size() <= slot) _hookRuns.resize(slot + 1);
    HookRun run = std::move(_hookRuns[slot]);
    _hookRuns[slot].version = ~std::uint64_t(0);
    if (run.version != _hooksVersion) {
        run.fns.clear();
        for (auto& h : _hooks)
            if (h.phase == phase) run.fns.push_back(h.fn);
        run.version = _hooksVersion;
    }
    for (auto& fn : run.fns)
        SafeCall("engine hook", fn);
    // Kept for the next frame unless a hook changed the list (then it is copied afresh).
    if (run.version == _hooksVersion && _hookRuns.size() > slot) _hookRuns[slot] = std::move(run);
}

void Engine::Post(std::function<void()> fn) {
    std::lock_guard lock(_postMutex);
    _posted.push_back(std::move(fn));
}

void Engine::RunPosted() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(_postMutex);
        work.swap(_posted);
    }
    for (auto& fn : work)
        SafeCall("posted work", fn);
}

} // namespace engine
