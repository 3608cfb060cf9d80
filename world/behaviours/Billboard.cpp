/*
 * Turns the object to the camera's forward direction, looking for the main camera again each frame
 * until one exists.
 */
#include "world/behaviours/Billboard.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

using namespace engine;

void Billboard::LateUpdate() {
    if (!_cam)
        if (Camera* main = Camera::main()) _cam = Ref<Transform>(main->transform());
    if (!_cam) return;
    Transform* t = transform();
    t->LookAt(t->position() + _cam->forward(), Vector3::up());
}
