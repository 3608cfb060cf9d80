// Frame time as the game reads it. The frame loop (Engine) writes it; everything else reads.
#pragma once

namespace engine {

class Time {
public:
    /// Seconds of scaled time since the last frame (the fixed step inside FixedUpdate).
    static float deltaTime() {
        const State* s = s_running;
        return !s ? 0.0f : s->inFixedStep ? s->fixedDeltaTime : s->deltaTime;
    }
    /// Real seconds since the last frame (a fixed step when headless).
    static float unscaledDeltaTime();
    /// 1 = normal speed, 0 = paused game time. Never negative.
    static float timeScale();
    static void SetTimeScale(float scale);
    /// The physics step in seconds of scaled time; default 0.02.
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// Cap on deltaTime in seconds; default 1/3.
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    /// Scaled seconds since start (the fixed time inside FixedUpdate).
    static float time();
    static float unscaledTime();
    static float fixedTime();
    /// Real seconds since start (as unscaledTime; also advances within a frame in windowed runs).
    static float realtimeSinceStartup();
    static int frameCount();
    static bool inFixedTimeStep();

    static double timeAsDouble();
    static double realtimeAsDouble();

    /// Engine use: the whole state, one per engine.
    struct State {
        double time = 0, unscaledTime = 0, fixedTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0;
        float timeScale = 1, fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3.0f;
        int frameCount = 0;
        bool inFixedStep = false;
    };
    static State& state();

private:
    friend class Engine;
    /// The current engine's state, or nullptr while none has one: kept by the engine as it
    /// makes and ends its modules, so that reading the clocks needs no module lookup.
    static inline State* s_running = nullptr;
    /// The current engine's state, or a stopped clock (all zero) while none runs.
    static const State& Read();
};

} // namespace engine
