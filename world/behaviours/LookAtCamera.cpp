/*
 * Faces the main camera found at start, or the preset one if there is none; without either, does
 * nothing.
 */
#include "world/behaviours/LookAtCamera.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

using namespace engine;

void LookAtCamera::Start() {
    if (Camera* main = Camera::main()) camera = Ref<Transform>(main->transform());
}

void LookAtCamera::Update() {
    if (camera) transform()->LookAt(camera->position(), Vector3::up());
}
