/*
 * Switches a level template's view by handing each newly chosen virtual camera a higher priority
 * than the one chosen before.
 */
#include "game/levels/LevelProperties.h"

#include "engine/core/Log.h"
#include "engine/vcam/VirtualCamera.h"

void LevelProperties::ChangeCamera(engine::VirtualCamera* camera) {
    if (!camera) {
        engine::Debug::LogWarning("LevelProperties '" + name() + "': ChangeCamera called without a camera");
        return;
    }
    cameraPriority += 1;
    camera->SetPriority(cameraPriority);
}
