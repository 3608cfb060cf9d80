/*
 * Gives each listed fire a link back to this manager, then counts the fires as they go out.
 */
#include "world/fire/FireManager.h"

#include "game/events/EventsManager.h"
#include "world/fire/Fire.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

using namespace engine;

void FireManager::Awake() {
    for (auto& fire : fires)
        if (fire) fire->firemanager = this;
}

void FireManager::DecreaseFire() {
    ++currentFireCount;
    // With three fires, counts 1 and 2 return here and 3 goes on. Fire::DecreaseFire passes each
    // fire on once, so none is counted twice.
    if (currentFireCount < int(fires.size())) return;
    EventsManager::RaiseOnLevelComplete();
    if (auto* sound = gameObject()->GetComponent<AudioSource>()) sound->Stop();
}
