// FireExtinguisher: on the water jet's particle system; a particle that strikes an object
// carrying a Fire puts that fire out.
#pragma once

#include "engine/core/MonoBehaviour.h"

class FireExtinguisher : public engine::MonoBehaviour {
protected:
    void OnParticleCollision(engine::GameObject* other) override;
};
