/*
 * Turns each reported particle hit into one DecreaseFire call on the struck object's Fire.
 */
#include "vehicles/fire/FireExtinguisher.h"

#include "world/fire/Fire.h"

#include "engine/core/GameObject.h"

void FireExtinguisher::OnParticleCollision(engine::GameObject* other) {
    if (!other) return;
    if (auto* fire = other->GetComponent<Fire>()) fire->DecreaseFire();
}
