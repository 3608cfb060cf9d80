/*
 * Answers clock queries from the current engine's state and applies changes to its settings. Reads
 * go through Read(), which falls back to a constant stopped state, while setters go through
 * state(), which falls back to a module lookup because they need something writable. The clocks
 * are held as doubles and narrowed to float only on return.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <cmath>
#include <string>

namespace engine {

Time::State& Time::state() {
    return s_running ? *s_running : Engine::Get().Module<State>();
}

const Time::State& Time::Read() {
    // With no engine running the clocks stand at zero.
    static const State stopped{};
    return s_running ? *s_running : stopped;
}
float Time::unscaledDeltaTime() {
    return Read().unscaledDeltaTime;
}
float Time::timeScale() {
    return Read().timeScale;
}
void Time::SetTimeScale(float s) {
    // NaN or infinity would poison the clocks for good (time += NaN); keep the last scale.
    if (!std::isfinite(s)) {
        Debug::LogError("Time.timeScale must be a finite number; it stays " +
                        std::to_string(state().timeScale));
        return;
    }
    state().timeScale = s < 0.0f ? 0.0f : s;
}
float Time::fixedDeltaTime() {
    return Read().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float s) {
    // Written so that NaN, which fails the comparison, also ends up at 0.0001, as do zero and
    // negative steps.
    state().fixedDeltaTime = s > 0.0001f ? s : 0.0001f;
}
float Time::maximumDeltaTime() {
    return Read().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float s) {
    state().maximumDeltaTime = s;
}
float Time::time() {
    // Past 131072 s neighbouring floats are 1/64 s apart; timeAsDouble() makes the same choice of
    // clock without that loss.
    return float(Read().inFixedStep ? Read().fixedTime : Read().time);
}
float Time::unscaledTime() {
    return float(Read().unscaledTime);
}
float Time::fixedTime() {
    return float(Read().fixedTime);
}
float Time::realtimeSinceStartup() {
    return float(Read().unscaledTime);
}
int Time::frameCount() {
    return Read().frameCount;
}
bool Time::inFixedTimeStep() {
    return Read().inFixedStep;
}
double Time::timeAsDouble() {
    return Read().inFixedStep ? Read().fixedTime : Read().time;
}
double Time::realtimeAsDouble() {
    return Read().unscaledTime;
}

} // namespace engine
