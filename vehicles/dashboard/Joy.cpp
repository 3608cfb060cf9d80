/*
 * Projects the object's world position to the screen and gives the touch area that x and y,
 * keeping its own z.
 */
#include "vehicles/dashboard/Joy.h"

#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"

using namespace engine;

void Joy::OnEnable() {
    Tween::DelayedCall(kDelay, [this] { SetInDelay(); }).SetTarget(this);
}

void Joy::SetInDelay() {
    if (!ui || !camera) return;
    Vector3 screen = camera->WorldToScreenPoint(transform()->position());
    Vector3 p = ui->position();
    ui->SetPosition({screen.x, screen.y, p.z});
}
