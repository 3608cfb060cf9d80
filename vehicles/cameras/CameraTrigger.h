// CameraTrigger: on a trigger zone. The first time the player drives in, the follow camera's
// offset moves to value.
#pragma once

#include "engine/core/MonoBehaviour.h"

class CameraTrigger : public engine::MonoBehaviour {
public:
    /// Set by the first entry; later entries do nothing.
    bool isComplete = false;
    /// The new follow offset (m, world axes).
    engine::Vector3 value;

    void OnTriggerEnter(engine::Collider* other) override;
};
