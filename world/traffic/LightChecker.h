// LightChecker: sits on a stop line's trigger volume (tagged "TrafficSignal"). A traffic car
// standing in the volume asks it whether its light is red. The manager of the group sets
// lightsManager at start-up, so every checker must be listed in a manager's lightCheckers.
#pragma once

#include "engine/core/MonoBehaviour.h"

class TrafficLightsManager;

class LightChecker : public engine::MonoBehaviour {
public:
    /// Which light of the manager's trafficLights governs this stop line.
    int index = 0;
    /// When false the checker never reports red, and cars drive through.
    bool canInteractAi = true;
    /// Set by the manager at start-up.
    engine::Ref<TrafficLightsManager> lightsManager;

    /// False when canInteractAi is off; otherwise the manager's light at index. A checker that
    /// no manager lists, or whose index names no light, logs one
    /// error and reports not red.
    bool IsRedLight();

private:
    bool _warned = false;
};
