// TrafficLightsManager: runs one group of traffic lights so that exactly one light of the
// group is green at a time. The lights turn green one after the other in list order, each
// for lightChangeTime seconds of game time (so the cycle stops while the game clock is
// paused); all-red and the next green happen in the same frame, with no amber phase.
//
// A light-group quirk the levels are authored around: every switch-over turns green the light
// *after* the one it was given, so right after start-up light 1 is green, and
// SetManualLight(i) greens light i + 1 (wrapping).
#pragma once

#include "world/traffic/TrafficLight.h"

#include "engine/core/MonoBehaviour.h"

#include <vector>

class LightChecker;

class TrafficLightsManager : public engine::MonoBehaviour {
public:
    /// When false, the lights never change after start-up.
    bool changeLights = true;
    /// Seconds each light stays green.
    float lightChangeTime = 5.0f;
    /// The stop-line checkers of this group; each learns its manager at start-up.
    std::vector<engine::Ref<LightChecker>> lightCheckers;
    /// The group's lights, in the order in which they turn green.
    std::vector<TrafficLight> trafficLights;
    /// Seconds left until the next change.
    float timer = 0.0f;
    /// Index of the light that is green.
    int currentLight = 0;

    /// isRedLight of the light at index. An index outside the group logs an error and reads
    /// as not red (the car drives on rather than waiting for ever).
    bool IsRedLight(int index) const;
    /// Sets every light red, then turns green the light after index (wrapping), and restarts
    /// the wait. Level event lists call it.
    void SetManualLight(int index);

protected:
    void Awake() override;
    void Update() override;

private:
    /// The change step run every frame.
    void SetLight();
    /// All red, advance currentLight with wrap-around, that light green, restart the timer.
    void SwitchOver();
};
