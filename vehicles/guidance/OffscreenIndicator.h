// OffscreenIndicator: an arrow at the edge of the screen that points at the level's goal
// whenever the goal is off screen or behind the camera. A goal behind the camera projects
// through the centre to the opposite side, so its screen point is mirrored before the edge
// test; the arrow sits at the point clamped inside the screen by `minimumPadding` pixels and
// turns to point from the screen centre towards it. The arrow hides while the goal is on
// screen, while no goal or player is set, and for good once the level is complete.
#pragma once

#include "core/singletons/Singleton.h"

namespace engine {
class CameraBrain;
class RectTransform;
} // namespace engine

class OffscreenIndicator : public Quellin::Core::Singletons::Singleton<OffscreenIndicator> {
public:
    /// The goal.
    engine::Ref<engine::Transform> target;
    /// The player's vehicle.
    engine::Ref<engine::Transform> player;
    /// The arrow.
    engine::Ref<engine::RectTransform> indicatorUI;
    /// The virtual-camera brain whose output camera sees the goal (the main camera's brain
    /// when unset).
    engine::Ref<engine::CameraBrain> brain;
    /// The screen's size in pixels.
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
    /// The arrow's distance from the screen edges, pixels.
    float minimumPadding = 50.0f;

    void SetTarget(engine::Transform* t) { target = t; }
    void SetPlayer(engine::Transform* t) { player = t; }
    engine::Transform* GetTarget() const { return target.get(); }

    /// Places or hides the arrow for the current camera and goal (the per-frame step).
    void UpdateIndicator();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { UpdateIndicator(); }

private:
    void OnLevelComplete();
    void ShowArrow(bool show);
    void ReadScreenSize();
    bool _levelComplete = false;
};
