/*
 * Keeps an arrow pointing at a goal the camera does not show. Each update finds the camera,
 * projects the goal to a screen point, and either hides the arrow or places and turns it. The
 * level-complete event sets a flag that UpdateIndicator tests first, so later updates cannot bring
 * the arrow back.
 */
#include "vehicles/guidance/OffscreenIndicator.h"

#include "game/events/EventsManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/vcam/CameraBrain.h"

using namespace engine;

void OffscreenIndicator::Start() {
    ReadScreenSize();
}

void OffscreenIndicator::ReadScreenSize() {
    screenWidth = float(Screen::width());
    screenHeight = float(Screen::height());
}

void OffscreenIndicator::OnEnable() {
    EventsManager::OnLevelComplete += {this, &OffscreenIndicator::OnLevelComplete};
}

void OffscreenIndicator::OnDisable() {
    EventsManager::OnLevelComplete -= {this, &OffscreenIndicator::OnLevelComplete};
}

void OffscreenIndicator::OnLevelComplete() {
    _levelComplete = true;
    ShowArrow(false);
}

void OffscreenIndicator::ShowArrow(bool show) {
    // Touches the object only when its state really changes, as this is called every frame.
    if (indicatorUI && indicatorUI->gameObject()->activeSelf() != show)
        indicatorUI->gameObject()->SetActive(show);
}

void OffscreenIndicator::UpdateIndicator() {
    if (_levelComplete || !target || !player) {
        ShowArrow(false);
        return;
    }
    // The brain found here is kept, so the lookup repeats only while there is none. Without a
    // camera the arrow stays as it was.
    if (!brain) {
        if (Camera* main = Camera::main()) brain = main->gameObject()->GetComponent<CameraBrain>();
    }
    Camera* cam = brain ? brain->OutputCamera() : nullptr;
    if (!cam) return;
    // The window may have been resized since the last frame.
    ReadScreenSize();

    Vector3 targetPosition = target->position();
    // Depth is the goal's z in camera space; negative means behind the camera.
    float depth = cam->transform()->InverseTransformPoint(targetPosition).z;
    Vector3 p = cam->WorldToScreenPoint(targetPosition);
    // Behind the camera the projection comes out point-mirrored through the screen centre;
    // mirroring it back puts the arrow on the side the player must turn to.
    if (depth < 0.0f) {
        // On a screen 1920 wide, x = 1500 becomes 420.
        p.x = screenWidth - p.x;
        p.y = screenHeight - p.y;
    }
    bool offscreen = p.x <= 0.0f || p.y <= 0.0f || p.x >= screenWidth || p.y >= screenHeight;
    if (depth >= 0.0f && !offscreen) {
        ShowArrow(false);
        return;
    }
    ShowArrow(true);
    if (!indicatorUI) return;
    // With a padding of 50 and a width of 1920, x = 2500 is pulled in to 1870.
    Vector3 at(Mathf::Clamp(p.x, minimumPadding, screenWidth - minimumPadding),
               Mathf::Clamp(p.y, minimumPadding, screenHeight - minimumPadding), p.z);
    indicatorUI->SetPosition(at);
    Vector3 d = (at - Vector3(screenWidth / 2.0f, screenHeight / 2.0f, 0.0f)).normalized();
    // The arrow graphic points up; atan2 measures from screen right.
    float angle = Mathf::Atan2(d.y, d.x) * Mathf::Rad2Deg - 90.0f;
    // A goal straight to the right gives atan2 = 0 and so -90 degrees, a clockwise quarter turn
    // from up. The z left in d scales x and y alike and does not change the angle.
    indicatorUI->SetRotation(Quaternion::Euler(0.0f, 0.0f, angle));
}
