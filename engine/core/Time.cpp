#include "engine/core/Time.h"

#include "engine/core/Log.h"

#include <cmath>
#include <string>

namespace engine {

Time::State& Time::state() {
    static State s;
    return s;
}

float Time::deltaTime() {
    return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime;
}
float Time::unscaledDeltaTime() {
    return state().unscaledDeltaTime;
}
float Time::timeScale() {
    return state().timeScale;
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
    return state().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float s) {
    state().fixedDeltaTime = s > 0.0001f ? s : 0.0001f;
}
float Time::maximumDeltaTime() {
    return state().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float s) {
    state().maximumDeltaTime = s;
}
float Time::time() {
    return float(state().inFixedStep ? state().fixedTime : state().time);
}
float Time::unscaledTime() {
    return float(state().unscaledTime);
}
float Time::fixedTime() {
    return float(state().fixedTime);
}
float Time::realtimeSinceStartup() {
    return float(state().unscaledTime);
}
int Time::frameCount() {
    return state().frameCount;
}
bool Time::inFixedTimeStep() {
    return state().inFixedStep;
}
double Time::timeAsDouble() {
    return state().inFixedStep ? state().fixedTime : state().time;
}
double Time::realtimeAsDouble() {
    return state().unscaledTime;
}

} // namespace engine
