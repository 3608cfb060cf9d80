// TriggerEvent: a trigger volume that fires once, at the first entry of a collider tagged
// "Player": OnPlayerEnter at once, delayedEvent `delay` seconds of real time later (a delay
// of 0 runs it at the next animation update).
#pragma once

#include "engine/core/EventList.h"
#include "engine/core/MonoBehaviour.h"

class TriggerEvent : public engine::MonoBehaviour {
public:
    /// True once fired.
    bool isComplete = false;
    /// Seconds of real time between the two action lists.
    float delay = 0.0f;
    engine::EventList OnPlayerEnter;
    engine::EventList delayedEvent;

    void OnTriggerEnter(engine::Collider* other) override;
};
