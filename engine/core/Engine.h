// Engine: owns the objects, the scenes, the subsystem hooks and the frame loop.
//
// One frame, in order:
//   1. posted main-thread work; PlatformEvents hooks (input, window, focus)
//   2. time: unscaled delta (real, or the fixed headless step), scaled delta capped at the
//      maximum delta
//   3. Start for enabled behaviours that have not started
//   4. fixed steps while the fixed clock is behind: FixedUpdate on all, then FixedStep hooks
//      (wheels, physics step, triggers and collisions); Start for behaviours enabled meanwhile;
//      Update on all
//   5. routines; invoke timers and delayed destroys (scaled time); task waits (unscaled time);
//      AfterUpdate hooks (tweens, animation)
//   6. LateUpdate on all; LateUpdateEnd hooks (camera brain, scene-load progress)
//   7. Render hooks; end-of-frame routine waits; deferred destruction; preferences written;
//      EndOfFrame hooks
// Back ends (physics, render, audio, input, ui, tween, ...) join through hooks, so this
// layer never includes them. Only one Engine exists at a time.
//
// Module state: every module keeps its per-run state (the physics world, input state, scene
// caches, the render back end, ...) in one object the engine owns, made by the module's
// Install function (or on first use) and destroyed with the engine, after Shutdown, in the
// reverse order of creation. A module's static API reaches its state through the current
// engine (Engine::Get().Module<State>()), so a new engine starts every module afresh.
//
// The engine's source is split by concern: Engine.cpp (start, end, modules, hooks, guarded
// calls), EngineFrame.cpp (the frame loop), EngineTimers.cpp (invokes, delayed destroys,
// task waits), EngineScenes.cpp (the scene list) and EngineObjects.cpp (the object
// registry and destruction).
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Object;
class GameObject;
class Component;
class MonoBehaviour;
struct MethodInfo;

struct EngineConfig {
    /// No window, no sound device: the null back ends and the fixed step below.
    bool headless = true;
    /// Unscaled seconds per frame in headless runs.
    float headlessStep = 1.0f / 60.0f;
    /// Persistent data folder (saves, preferences, log). Empty: a memory-only run (tests).
    std::string dataDir;
    /// Folders searched for assets, in order (each holds scenes/ and resources/).
    std::vector<std::string> assetRoots;
    /// Seed of engine::Random for this run.
    uint64_t randomSeed = 12345;
};

enum class EnginePhase {
    PlatformEvents,
    FixedStep,
    AfterUpdate,
    LateUpdateEnd,
    Render,
    EndOfFrame,
    Shutdown
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get() {
        ENGINE_ASSERT(s_current, "no Engine exists");
        return *s_current;
    }
    static bool Exists() { return s_current != nullptr; }
    const EngineConfig& config() const { return _config; }
    /// A number unique to this engine in the process (1, 2, 3, ... in creation order), so that
    /// state kept in a static (a registered singleton) can tell it belongs to an earlier engine.
    std::uint64_t id() const { return _id; }

    /// Runs one frame with the given real duration in seconds.
    void Step(float unscaledDeltaTime);
    /// Runs n frames of the headless step.
    void RunFrames(int n);
    /// Runs headless frames until seconds of unscaled time have passed.
    void RunSeconds(float seconds);
    /// OnApplicationQuit, awaited waits yield false, every object destroyed, preferences saved.
    void Shutdown();
    bool isShutDown() const { return _shutDown; }

    /// Adds a subsystem callback for a phase; lower order runs first. Returns an id.
    int AddHook(EnginePhase phase, int order, std::function<void()> fn);
    void RemoveHook(int id);

    /// Queues work for the main thread (safe from any thread); runs at the start of a frame.
    void Post(std::function<void()> fn);

    RoutineScheduler& routines() { return _routines; }

    // Scenes.
    Scene CreateScene(std::string name, int buildIndex = -1, std::string path = "");
    Scene activeScene() const;
    void SetActiveScene(int handle);
    const Scene* FindScene(int handle) const;
    std::vector<Scene> loadedScenes() const;
    void MarkSceneLoaded(int handle, bool loaded);
    /// Destroys every object of the scene now (OnDisable, OnDestroy) and forgets the scene.
    void UnloadScene(int handle);
    static constexpr int kDontDestroyOnLoadScene = -1;

    // Objects (used by GameObject, Object and loaders).
    void Register(std::unique_ptr<GameObject> go);
    /// Enters a behaviour in the frame's lists. framePhases: which of Start, FixedUpdate,
    /// Update and LateUpdate its class has its own of (detail::FramePhase bits; the frame skips
    /// the others); all when not known.
    void RegisterBehaviour(MonoBehaviour* b, unsigned framePhases = ~0u);
    /// Brings the frame's record of whether a behaviour runs (enabled, on an object active in
    /// the hierarchy) in step after either changed; the enabled switch and activation call it.
    void BehaviourSwitched(const MonoBehaviour* b);
    void DestroyLater(Object* obj, float delay);
    void DestroyNow(Object* obj);
    void MoveToScene(GameObject* root, int handle);
    std::vector<GameObject*> AllObjects() const;
    size_t objectCount() const;

    // Timers (used by MonoBehaviour and Tasks).
    void AddInvoke(MonoBehaviour* owner, const MethodInfo* method, double delay, double period);
    void CancelInvoke(const MonoBehaviour* owner, std::string_view name);
    bool IsInvoking(const MonoBehaviour* owner, std::string_view name) const;
    void AddTaskWait(double seconds, std::coroutine_handle<> h, bool* result,
                     std::function<bool()> predicate);

    /// Calls fn, logging (not propagating) an exception as "Exception in <what>: ...": the one
    /// guard around every callback the engine and its modules invoke. what is a name, or a
    /// function giving it (asked only when fn throws). False when fn threw.
    template <class What, class F> static bool SafeCall(const What& what, F&& fn) {
        try {
            fn();
            return true;
        } catch (...) {
            if constexpr (std::is_invocable_v<const What&>)
                ReportException(what(), std::current_exception());
            else
                ReportException(what, std::current_exception());
            return false;
        }
    }
    /// Logs an exception caught around a callback (what names the callback).
    static void ReportException(std::string_view what, std::exception_ptr error) noexcept;

    /// The state object of a module (T default-constructible), made on first use and owned by
    /// this engine until it is destroyed.
    template <class T> T& Module() {
        const size_t slot = ModuleSlot<T>();
        if (slot < _moduleSlots.size() && _moduleSlots[slot])
            return static_cast<ModuleOf<T>*>(_moduleSlots[slot])->value;
        auto holder = std::make_unique<ModuleOf<T>>();
        T& value = holder->value;
        AddModule(slot, std::move(holder));
        return value;
    }
    /// The module's state, or nullptr when this engine has not made it.
    template <class T> T* FindModule() const {
        const size_t slot = ModuleSlot<T>();
        if (slot < _moduleSlots.size() && _moduleSlots[slot])
            return &static_cast<ModuleOf<T>*>(_moduleSlots[slot])->value;
        return nullptr;
    }
    /// The current engine's module state, or nullptr when no engine runs or it lacks it.
    template <class T> static T* CurrentModule() { return Exists() ? Get().FindModule<T>() : nullptr; }

    /// Sends OnApplicationFocus / OnApplicationPause to every active behaviour.
    void SendApplicationFocus(bool focused);
    void SendApplicationPause(bool paused);

private:
    /// The current engine: the one way the static APIs reach a module's state.
    static inline Engine* s_current = nullptr;

    struct ModuleBase {
        virtual ~ModuleBase() = default;
    };
    template <class T> struct ModuleOf final : ModuleBase { T value = T(); };
    /// A small number per module type, the same for every engine of the process.
    static size_t NextModuleSlot();
    template <class T> static size_t ModuleSlot() {
        static const size_t slot = NextModuleSlot();
        return slot;
    }
    void AddModule(size_t slot, std::unique_ptr<ModuleBase> module);
    void DestroyModules();

    void RunHooks(EnginePhase phase);
    void RunStarts();
    void RunPosted();
    void RunTimers();
    void RunTaskWaits(bool stopping);
    void ProcessDestroys();
    void CompactObjects();
    void DestroyGameObject(GameObject* go);
    void DestroyComponent(Component* c);
    /// Leaves a destroyed behaviour's slot empty (and not running) until the compaction.
    void EmptySlot(MonoBehaviour* b);
    /// Runs f on every behaviour of a frame phase's list that is active and enabled.
    template <class F> void ForEachStarted(int phase, F&& f);
    /// Enters a behaviour that has just started in the lists of the phases its class has.
    void JoinPhases(uint32_t slot, const MonoBehaviour* b);

    EngineConfig _config;
    std::uint64_t _id = 0;
    std::vector<std::unique_ptr<GameObject>> _objects;
    /// Every behaviour in registration order (the order of every frame call); a destroyed
    /// one leaves an empty slot until the end of the frame.
    std::vector<MonoBehaviour*> _behaviours;
    /// Per slot of _behaviours, 1 while the behaviour is enabled on an object active in the
    /// hierarchy (0 for an empty slot), kept at every change: a pass reads these bytes and
    /// passes over a behaviour that does not run without reading it.
    std::vector<uint8_t> _runnable;
    /// Slots of the behaviours not started yet, and per frame phase (FixedUpdate, Update,
    /// LateUpdate) the slots of started behaviours whose class has that method: each in
    /// registration order, so a frame walks only the calls it makes.
    std::vector<uint32_t> _toStart;
    static constexpr int kFixedUpdateRun = 0, kUpdateRun = 1, kLateUpdateRun = 2;
    std::vector<uint32_t> _phaseRuns[3];
    bool _objectsDirty = false, _behavioursDirty = false;

    struct Hook {
        int id;
        EnginePhase phase;
        int order;
        std::function<void()> fn;
    };
    std::vector<Hook> _hooks;
    int _nextHookId = 1;
    /// Per phase, the callbacks to run, copied from _hooks when they last changed (running a
    /// phase then copies nothing); `_hooksVersion` counts the changes.
    struct HookRun {
        std::vector<std::function<void()>> fns;
        std::uint64_t version = ~std::uint64_t(0);
    };
    std::vector<HookRun> _hookRuns;
    std::uint64_t _hooksVersion = 0;

    struct InvokeTimer;
    struct DelayedDestroy;
    struct TaskWait;
    std::vector<InvokeTimer> _invokes;
    std::vector<DelayedDestroy> _delayedDestroys;
    std::vector<TaskWait> _taskWaits;
    std::vector<Ref<Object>> _pendingDestroy;

    std::vector<Scene> _scenes;
    int _activeScene = 0;
    int _nextSceneHandle = 1;

    RoutineScheduler _routines;
    std::mutex _postMutex;
    std::vector<std::function<void()>> _posted;
    bool _shutDown = false;

    /// Module state by slot, and the same objects in creation order (they end in reverse).
    std::vector<ModuleBase*> _moduleSlots;
    std::vector<std::unique_ptr<ModuleBase>> _modules;
};

} // namespace engine
