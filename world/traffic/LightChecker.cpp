/*
 * Answers whether a stop line's light is red by passing its index to the manager. Both error cases
 * share _warned, so a checker that is asked again and again logs only once.
 */
#include "world/traffic/LightChecker.h"

#include "world/traffic/TrafficLightsManager.h"

#include "engine/core/Log.h"

using namespace engine;

bool LightChecker::IsRedLight() {
    if (!canInteractAi) return false;
    if (!lightsManager) {
        if (!_warned)
            Debug::LogError("LightChecker on \"" + gameObject()->name() +
                            "\" belongs to no TrafficLightsManager (list it in a manager's lightCheckers)");
        _warned = true;
        return false;
    }
    // With four lights, index 3 passes while 4 and -1 are refused. The sign is tested first
    // because -1 cast to size_t would become a huge number.
    if (index < 0 || size_t(index) >= lightsManager->trafficLights.size()) {
        if (!_warned)
            Debug::LogError("LightChecker on \"" + gameObject()->name() + "\": index " +
                            std::to_string(index) + " names no light of its group (it has " +
                            std::to_string(lightsManager->trafficLights.size()) + ")");
        _warned = true;
        return false;
    }
    return lightsManager->IsRedLight(index);
}
