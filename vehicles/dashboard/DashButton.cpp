/*
 * Ties a flat touch area to a 3D model: Start aligns and hides the area and subscribes to its
 * click, Click replays the model's animations, and OnDestroy unsubscribes.
 */
#include "vehicles/dashboard/DashButton.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using namespace engine;

void DashButton::Start() {
    if (_button) {
        yPos = _button->localPosition().y;
        if (_camera) {
            Vector3 screen = _camera->WorldToScreenPoint(_button->position());
            Vector3 p = transform()->position();
            // Screen pixels are used directly as world x and y, while the area keeps its own
            // depth.
            transform()->SetPosition({screen.x, screen.y, p.z});
        }
    }
    if (auto* button = gameObject()->GetComponent<Button>())
        button->onClick.AddListener(this, &DashButton::Click);
    // Zero alpha hides the image while leaving the component enabled.
    if (auto* image = gameObject()->GetComponent<Image>()) image->color = Color(0, 0, 0, 0);
}

void DashButton::OnDestroy() {
    if (auto* button = gameObject()->GetComponent<Button>())
        button->onClick.RemoveListener(this, &DashButton::Click);
}

void DashButton::Click() {
    if (!_button) return;
    for (TweenAnimation* animation : _button->gameObject()->GetComponents<TweenAnimation>())
        animation->Restart();
}
