/*
 * Cycles a group of lights and answers, by index, whether one is red. The per-frame countdown and
 * manual calls both end in SwitchOver, which changes lamps, currentLight and timer together so
 * that they agree.
 */
#include "world/traffic/TrafficLightsManager.h"

#include "world/traffic/LightChecker.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

void TrafficLightsManager::Awake() {
    for (auto& checker : lightCheckers)
        if (checker) checker->lightsManager = Ref<TrafficLightsManager>(this);
    // Set here as well because a group of one light skips SwitchOver at start-up.
    timer = lightChangeTime;
    // A single light keeps the state it was authored with until the first change.
    if (trafficLights.size() > 1) SetManualLight(0);
    if (changeLights && trafficLights.empty())
        Debug::LogWarning("TrafficLightsManager on \"" + gameObject()->name() +
                          "\" cycles but has no lights");
}

void TrafficLightsManager::Update() {
    SetLight();
}

bool TrafficLightsManager::IsRedLight(int index) const {
    if (index < 0 || size_t(index) >= trafficLights.size()) {
        Debug::LogError("TrafficLightsManager on \"" + gameObject()->name() + "\": no light " +
                        std::to_string(index) + " (the group has " + std::to_string(trafficLights.size()) +
                        ")");
        return false;
    }
    return trafficLights[size_t(index)].isRedLight;
}

void TrafficLightsManager::SetManualLight(int index) {
    // To turn light 0 of three green, pass 2 (2 + 1 = 3 wraps to 0) or -1.
    currentLight = index;
    SwitchOver();
}

void TrafficLightsManager::SetLight() {
    if (!changeLights) return;
    timer -= Time::deltaTime();
    // The overshoot is dropped: with 5 seconds per light, a timer at -0.02 restarts at 5, not
    // 4.98.
    if (timer < 0.0f) SwitchOver();
}

void TrafficLightsManager::SwitchOver() {
    if (trafficLights.empty()) return;
    for (TrafficLight& light : trafficLights)
        light.Show(true);
    ++currentLight;
    // A manual index outside the list (negative or past the end) still lands on a light.
    if (currentLight >= int(trafficLights.size()) || currentLight < 0) currentLight = 0;
    trafficLights[size_t(currentLight)].Show(false);
    timer = lightChangeTime;
}
