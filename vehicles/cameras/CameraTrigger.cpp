/*
 * Turns the player's first entry into a tween of the main camera's follow offset.
 */
#include "vehicles/cameras/CameraTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "vehicles/cameras/CameraFollow.h"

using namespace engine;

void CameraTrigger::OnTriggerEnter(Collider* other) {
    if (isComplete || !other || !other->CompareTag("Player")) return;
    // Set before the camera lookup, so an entry that finds no follow camera still counts.
    isComplete = true;
    Camera* cam = Camera::main();
    CameraFollow* follow = cam ? cam->GetComponent<CameraFollow>() : nullptr;
    if (follow) follow->RotateCamera(value);
}
