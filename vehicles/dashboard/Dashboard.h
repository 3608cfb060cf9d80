// Dashboard: shows the hint to reverse when the vehicle runs into the edge of the play area,
// and hides it when the player changes gear. It listens while enabled.
#pragma once

#include "engine/core/MonoBehaviour.h"

class Dashboard : public engine::MonoBehaviour {
public:
    /// The reverse hint.
    engine::Ref<engine::GameObject> reverseOnboarding;

    /// Listener of the boundary event: shows the hint.
    void PlayReverseOnboarding();
    /// Listener of the gear change: hides the hint.
    void OnBoundryLeave();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
