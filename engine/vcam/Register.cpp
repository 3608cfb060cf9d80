/*
 * Describes the virtual-camera components to the type registry and hooks their update into the
 * frame loop.
 */
#include "engine/vcam/Register.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VcamState.h"

namespace engine {

void RegisterVirtualCameraTypes() {
    auto& r = TypeRegistry::Instance();
    r.Component<VirtualCamera, MonoBehaviour>("VirtualCamera")
        .CC_FIELD(VirtualCamera, priority)
        .CC_FIELD(VirtualCamera, follow)
        .CC_FIELD(VirtualCamera, followOffset)
        .CC_FIELD(VirtualCamera, offsetInTargetSpace)
        .CC_FIELD(VirtualCamera, lookAt)
        .CC_FIELD(VirtualCamera, fieldOfView)
        .Method("SetPriority", &VirtualCamera::SetPriority);
    r.Component<CameraBrain, MonoBehaviour>("CameraBrain")
        .CC_FIELD(CameraBrain, defaultBlend)
        .CC_FIELD(CameraBrain, ignoreTimeScale);
}

void InstallVirtualCameras(Engine& engine) {
    // Asking for the module here creates its state before the first frame needs it.
    engine.Module<VcamState>();
    // Call this once per engine: the hook's id is not kept, and each call adds another update of
    // the brains.
    engine.AddHook(EnginePhase::LateUpdateEnd, 0, [] { CameraBrain::UpdateAll(); });
}

} // namespace engine
