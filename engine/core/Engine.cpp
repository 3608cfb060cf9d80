#include "engine/core/Engine.h"

#include "engine/core/Application.h"
#include "engine/core/FileUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {

namespace {
Engine* g_engine = nullptr;
}

struct Engine::InvokeTimer {
    Ref<MonoBehaviour> owner;
    const MonoBehaviour* ownerKey;
    const MethodInfo* method;
    double next;
    double period; // < 0: once
    bool cancelled = false;
};

struct Engine::DelayedDestroy {
    Ref<Object> target;
    double at;
};

struct Engine::TaskWait {
    double deadline;
    std::coroutine_handle<> handle;
    bool* result;
    std::function<bool()> predicate;
};

Engine::Engine(EngineConfig config) : _config(std::move(config)) {
    ENGINE_ASSERT(!g_engine, "only one Engine may exist at a time");
    g_engine = this;
    static std::uint64_t s_lastId = 0;
    _id = ++s_lastId;
    Time::state() = Time::State{};
    Random::InitState(_config.randomSeed);
    Application::SetPlaying(true);
    Application::ResetQuit();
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
    g_engine = nullptr;
}

Engine& Engine::Get() {
    ENGINE_ASSERT(g_engine, "no Engine exists");
    return *g_engine;
}

bool Engine::Exists() {
    return g_engine != nullptr;
}

void Engine::SafeCall(const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in ") + what + ": " + e.what());
    } catch (...) {
        Debug::LogError(std::string("Unknown exception in ") + what);
    }
}

// ---- hooks and posting ----

int Engine::AddHook(EnginePhase phase, int order, std::function<void()> fn) {
    int id = _nextHookId++;
    Hook h{id, phase, order, std::move(fn)};
    auto it = std::upper_bound(_hooks.begin(), _hooks.end(), h, [](const Hook& a, const Hook& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    _hooks.insert(it, std::move(h));
    return id;
}

void Engine::RemoveHook(int id) {
    std::erase_if(_hooks, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(EnginePhase phase) {
    // Hooks may add or remove hooks; run over a snapshot of this phase.
    std::vector<std::function<void()>> fns;
    for (auto& h : _hooks)
        if (h.phase == phase) fns.push_back(h.fn);
    for (auto& fn : fns)
        SafeCall("engine hook", fn);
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

// ---- the frame ----

template <class F> void Engine::ForEachStarted(F&& f) {
    // Behaviours added during the pass have not started, so they are skipped.
    for (size_t i = 0; i < _behaviours.size(); ++i) {
        MonoBehaviour* b = _behaviours[i];
        if (!b || !b->_started || !b->isActiveAndEnabled()) continue;
        try {
            f(b);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in ") + b->name() + ": " + e.what());
        } catch (...) {
            Debug::LogError("Unknown exception in " + b->name());
        }
    }
}

void Engine::RunStarts() {
    for (size_t i = 0; i < _behaviours.size(); ++i) {
        MonoBehaviour* b = _behaviours[i];
        if (!b || b->_started || !b->awoken() || !b->isActiveAndEnabled()) continue;
        b->_started = true;
        SafeCall("Start", [b] { b->Start(); });
    }
}

void Engine::Step(float unscaledDeltaTime) {
    if (_shutDown) return;
    Time::State& t = Time::state();
    RunPosted();
    RunHooks(EnginePhase::PlatformEvents);

    t.frameCount++;
    // A clock that stepped back (or a bad value) gives a frame of no time, never negative time.
    if (!(unscaledDeltaTime >= 0.0f) || !std::isfinite(unscaledDeltaTime)) unscaledDeltaTime = 0.0f;
    t.unscaledDeltaTime = unscaledDeltaTime;
    t.unscaledTime += unscaledDeltaTime;
    t.deltaTime = std::min(unscaledDeltaTime * t.timeScale, t.maximumDeltaTime);
    t.time += t.deltaTime;

    RunStarts();

    // The fixed clock catches up with the scaled clock in whole steps.
    const double step = t.fixedDeltaTime;
    while (t.fixedTime + step <= t.time + 1e-9) {
        t.fixedTime += step;
        t.inFixedStep = true;
        ForEachStarted([](MonoBehaviour* b) { b->FixedUpdate(); });
        RunHooks(EnginePhase::FixedStep);
        t.inFixedStep = false;
    }

    RunStarts();
    ForEachStarted([](MonoBehaviour* b) { b->Update(); });

    _routines.Tick(t.time, t.unscaledTime, false);
    RunTimers();
    RunTaskWaits(false);
    RunHooks(EnginePhase::AfterUpdate);

    ForEachStarted([](MonoBehaviour* b) { b->LateUpdate(); });
    RunHooks(EnginePhase::LateUpdateEnd);

    RunHooks(EnginePhase::Render);
    _routines.Tick(t.time, t.unscaledTime, true);
    ProcessDestroys();
    CompactObjects();
    PlayerPrefs::Flush();
    RunHooks(EnginePhase::EndOfFrame);
}

void Engine::RunFrames(int n) {
    for (int i = 0; i < n && !_shutDown; ++i)
        Step(_config.headlessStep);
}

void Engine::RunSeconds(float seconds) {
    double end = Time::state().unscaledTime + seconds - 1e-9;
    while (!_shutDown && Time::state().unscaledTime < end)
        Step(_config.headlessStep);
}

void Engine::Shutdown() {
    if (_shutDown) return;
    // By index over the live list: a callback may destroy behaviours (their slots empty, the
    // list is only compacted at the end of a frame) or add new ones.
    for (size_t i = 0; i < _behaviours.size(); ++i)
        if (MonoBehaviour* b = _behaviours[i]; b && b->gameObject()->activeInHierarchy())
            SafeCall("OnApplicationQuit", [b] { b->OnApplicationQuit(); });
    Application::SetPlaying(false);
    // Awaited waits end with false so that tasks can finish; a few rounds for chains.
    for (int round = 0; round < 64 && !_taskWaits.empty(); ++round)
        RunTaskWaits(true);
    for (auto& w : _taskWaits)
        w.handle.destroy();
    _taskWaits.clear();
    RunHooks(EnginePhase::Shutdown);
    for (auto& s : std::vector<Scene>(_scenes))
        UnloadScene(s.handle);
    ProcessDestroys();
    CompactObjects();
    _routines.Clear();
    PlayerPrefs::Flush();
    _shutDown = true;
}

// ---- timers ----

void Engine::AddInvoke(MonoBehaviour* owner, const MethodInfo* method, double delay, double period) {
    if (delay < 0) delay = 0;
    _invokes.push_back({Ref<MonoBehaviour>(owner), owner, method, Time::timeAsDouble() + delay, period});
}

void Engine::CancelInvoke(const MonoBehaviour* owner, std::string_view name) {
    for (auto& t : _invokes)
        if (t.ownerKey == owner && (name.empty() || t.method->name == name)) t.cancelled = true;
}

bool Engine::IsInvoking(const MonoBehaviour* owner, std::string_view name) const {
    for (auto& t : _invokes)
        if (!t.cancelled && t.ownerKey == owner && t.owner && (name.empty() || t.method->name == name))
            return true;
    return false;
}

void Engine::RunTimers() {
    double now = Time::timeAsDouble();
    // Invokes only fire in frames where game time moved: never at time scale 0.
    size_t n = Time::state().deltaTime > 0.0f ? _invokes.size() : 0;
    for (size_t i = 0; i < n; ++i) {
        if (_invokes[i].cancelled) continue;
        if (!_invokes[i].owner) {
            _invokes[i].cancelled = true;
            continue;
        }
        if (now < _invokes[i].next) continue;
        MonoBehaviour* owner = _invokes[i].owner.get();
        const MethodInfo* m = _invokes[i].method;
        if (_invokes[i].period > 0)
            _invokes[i].next += _invokes[i].period;
        else
            _invokes[i].cancelled = true;
        SafeCall("invoked method", [&] { m->call(owner, MethodArg{}); });
    }
    std::erase_if(_invokes, [](const InvokeTimer& t) { return t.cancelled; });

    for (size_t i = 0; i < _delayedDestroys.size();) {
        if (now >= _delayedDestroys[i].at) {
            if (Object* o = _delayedDestroys[i].target.get()) DestroyLater(o, 0.0f);
            _delayedDestroys.erase(_delayedDestroys.begin() + long(i));
        } else {
            ++i;
        }
    }
}

void Engine::AddTaskWait(double seconds, std::coroutine_handle<> h, bool* result,
                         std::function<bool()> predicate) {
    _taskWaits.push_back({Time::realtimeAsDouble() + seconds, h, result, std::move(predicate)});
}

void Engine::RunTaskWaits(bool stopping) {
    double now = Time::realtimeAsDouble();
    size_t n = _taskWaits.size();
    std::vector<size_t> ready;
    for (size_t i = 0; i < n; ++i) {
        auto& w = _taskWaits[i];
        bool go = stopping || now >= w.deadline;
        if (!stopping && w.predicate) {
            // A predicate that throws ends its wait (logged) rather than the frame.
            go = true;
            try {
                go = w.predicate();
            } catch (const std::exception& e) {
                Debug::LogError(std::string("Exception in a task's wait condition: ") + e.what());
            } catch (...) {
                Debug::LogError("Unknown exception in a task's wait condition");
            }
        }
        if (go) ready.push_back(i);
    }
    if (ready.empty()) return;
    std::vector<TaskWait> resume;
    for (size_t i : ready)
        resume.push_back(_taskWaits[i]);
    for (auto it = ready.rbegin(); it != ready.rend(); ++it)
        _taskWaits.erase(_taskWaits.begin() + long(*it));
    for (auto& w : resume) {
        *w.result = !stopping;
        w.handle.resume();
    }
}

// ---- scenes ----

Scene Engine::CreateScene(std::string name, int buildIndex, std::string path) {
    Scene s;
    s.handle = _nextSceneHandle++;
    s.name = std::move(name);
    s.buildIndex = buildIndex;
    s.path = std::move(path);
    _scenes.push_back(s);
    return s;
}

Scene Engine::activeScene() const {
    const Scene* s = FindScene(_activeScene);
    return s ? *s : Scene{};
}

void Engine::SetActiveScene(int handle) {
    if (FindScene(handle)) _activeScene = handle;
}

const Scene* Engine::FindScene(int handle) const {
    for (auto& s : _scenes)
        if (s.handle == handle) return &s;
    return nullptr;
}

std::vector<Scene> Engine::loadedScenes() const {
    std::vector<Scene> out;
    for (auto& s : _scenes)
        if (s.isLoaded && s.handle != kDontDestroyOnLoadScene) out.push_back(s);
    return out;
}

void Engine::MarkSceneLoaded(int handle, bool loaded) {
    for (auto& s : _scenes)
        if (s.handle == handle) s.isLoaded = loaded;
}

void Engine::UnloadScene(int handle) {
    // Roots first, then destroy: destroying a root frees its children, which a walk over all
    // objects would otherwise still visit. Refs skip roots that callbacks destroyed meanwhile.
    // Callbacks may create objects in the scene meanwhile (an OnDestroy that spawns an effect);
    // they go too, in further rounds.
    for (int round = 0; round < 16; ++round) {
        std::vector<Ref<GameObject>> roots;
        for (GameObject* go : AllObjects())
            if (go->sceneHandle() == handle && !go->transform()->parent()) roots.emplace_back(go);
        if (roots.empty()) break;
        for (auto& root : roots)
            if (GameObject* go = root.get()) DestroyGameObject(go);
    }
    std::erase_if(_scenes, [handle](const Scene& s) { return s.handle == handle; });
    if (_activeScene == handle) {
        _activeScene = 0;
        for (auto& s : _scenes)
            if (s.handle != kDontDestroyOnLoadScene) {
                _activeScene = s.handle;
                break;
            }
    }
}

void Engine::MoveToScene(GameObject* root, int handle) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->_sceneHandle = handle;
        for (Transform* c : g->transform()->children())
            stack.push_back(c->gameObject());
    }
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* g : Engine::Get().AllObjects())
        if (g->sceneHandle() == handle && !g->transform()->parent()) out.push_back(g);
    return out;
}

// ---- objects ----

void Engine::Register(std::unique_ptr<GameObject> go) {
    go->_slot = int(_objects.size());
    go->_sceneHandle = _activeScene;
    _objects.push_back(std::move(go));
}

void Engine::RegisterBehaviour(MonoBehaviour* b) {
    b->_updateSlot = int(_behaviours.size());
    _behaviours.push_back(b);
}

std::vector<GameObject*> Engine::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_objects.size());
    for (auto& g : _objects)
        if (g && g->lifeToken()->alive && !g->_dying) out.push_back(g.get());
    return out;
}

size_t Engine::objectCount() const {
    return AllObjects().size();
}

void Engine::DestroyLater(Object* obj, float delay) {
    if (!obj) return;
    if (delay > 0.0f) {
        _delayedDestroys.push_back({Ref<Object>(obj), Time::timeAsDouble() + delay});
        return;
    }
    if (obj->_destroyRequested) return;
    obj->_destroyRequested = true;
    _pendingDestroy.push_back(Ref<Object>(obj));
}

void Engine::DestroyNow(Object* obj) {
    if (!obj || !obj->lifeToken()->alive) return;
    if (auto* go = dynamic_cast<GameObject*>(obj))
        DestroyGameObject(go);
    else if (auto* c = dynamic_cast<Component*>(obj))
        DestroyComponent(c);
}

void Engine::ProcessDestroys() {
    // Destruction callbacks may destroy more; keep going until nothing is pending.
    while (!_pendingDestroy.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(_pendingDestroy);
        for (auto& r : batch)
            if (Object* o = r.get()) DestroyNow(o);
    }
}

static void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->children())
        CollectSubtree(c->gameObject(), out);
}

void Engine::DestroyGameObject(GameObject* go) {
    if (go->_dying) return;
    std::vector<GameObject*> tree;
    CollectSubtree(go, tree);
    // A destruction callback destroying an ancestor of the object being destroyed: the
    // subtree is already going, so the ancestor waits for the end of the frame rather than
    // freeing it under the running destruction.
    for (GameObject* g : tree)
        if (g->_dying) {
            DestroyLater(go, 0.0f);
            return;
        }
    for (GameObject* g : tree)
        g->_dying = true;
    // The whole tree goes inactive first, then OnDisable runs through it (parents first),
    // then OnDestroy for what woke.
    std::vector<GameObject*> wasActive;
    for (GameObject* g : tree)
        if (g->_activeInHierarchy) {
            g->_activeInHierarchy = false;
            wasActive.push_back(g);
        }
    for (GameObject* g : wasActive)
        g->DeactivateComponents();
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->_components.size(); ++i) {
            Component* c = g->_components[i].get();
            if (c->_awoken) SafeCall("OnDestroy", [c] { c->OnDestroy(); });
        }
    // Unlink from the parent, then free children before parents.
    if (Transform* p = go->transform()->_parent) std::erase(p->_children, go->transform());
    go->transform()->_parent = nullptr;
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* g = *it;
        for (auto& c : g->_components)
            if (auto* b = dynamic_cast<MonoBehaviour*>(c.get())) {
                _routines.StopAll(b);
                if (b->_updateSlot >= 0) _behaviours[size_t(b->_updateSlot)] = nullptr;
                _behavioursDirty = true;
            }
        g->transform()->_children.clear();
        g->transform()->_parent = nullptr;
        int slot = g->_slot;
        _objects[size_t(slot)].reset();
        _objectsDirty = true;
    }
}

void Engine::DestroyComponent(Component* c) {
    GameObject* go = c->gameObject();
    // Its object is being destroyed: the component goes with it, callbacks run once.
    if (go->_dying) return;
    if (c == go->transform()) {
        Debug::LogError("Can't destroy the Transform of " + go->name() + "; destroy the object instead");
        return;
    }
    if (c->_onEnableSent) {
        c->_onEnableSent = false;
        SafeCall("OnDisable", [c] { c->OnDisable(); });
    }
    if (c->_awoken) SafeCall("OnDestroy", [c] { c->OnDestroy(); });
    if (auto* b = dynamic_cast<MonoBehaviour*>(c)) {
        _routines.StopAll(b);
        if (b->_updateSlot >= 0) _behaviours[size_t(b->_updateSlot)] = nullptr;
        _behavioursDirty = true;
    }
    auto& comps = go->_components;
    auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);
}

void Engine::CompactObjects() {
    if (_objectsDirty) {
        std::erase_if(_objects, [](const std::unique_ptr<GameObject>& g) { return !g; });
        for (size_t i = 0; i < _objects.size(); ++i)
            _objects[i]->_slot = int(i);
        _objectsDirty = false;
    }
    if (_behavioursDirty) {
        std::erase(_behaviours, nullptr);
        for (size_t i = 0; i < _behaviours.size(); ++i)
            _behaviours[i]->_updateSlot = int(i);
        _behavioursDirty = false;
    }
}

void Engine::SendApplicationFocus(bool focused) {
    for (size_t i = 0; i < _behaviours.size(); ++i)
        if (MonoBehaviour* b = _behaviours[i]; b && b->isActiveAndEnabled())
            SafeCall("OnApplicationFocus", [b, focused] { b->OnApplicationFocus(focused); });
}

void Engine::SendApplicationPause(bool paused) {
    for (size_t i = 0; i < _behaviours.size(); ++i)
        if (MonoBehaviour* b = _behaviours[i]; b && b->isActiveAndEnabled())
            SafeCall("OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
}

} // namespace engine
