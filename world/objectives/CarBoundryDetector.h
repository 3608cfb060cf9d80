// CarBoundryDetector: on the player's vehicle. Each collision that begins with an object
// tagged "Boundry" (the walls at the edge of the play area) raises the boundary event, which
// shows the dashboard's reverse hint.
#pragma once

#include "engine/core/MonoBehaviour.h"

class CarBoundryDetector : public engine::MonoBehaviour {
public:
    /// The tag of the play area's edge.
    static constexpr const char* kBoundaryTag = "Boundry";

    void OnCollisionEnter(const engine::Collision& collision) override;
};
