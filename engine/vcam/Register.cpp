#include "engine/vcam/Register.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VcamState.h"

namespace engine {

void RegisterVirtualCameraTypes() {
    auto& r = TypeRegistry::Instance();
    r.Component<VirtualCamera, MonoBehaviour>("VirtualCamera")
        .Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("offsetInTargetSpace", &VirtualCamera::offsetInTargetSpace)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("fieldOfView", &VirtualCamera::fieldOfView)
        .Method("SetPriority", &VirtualCamera::SetPriority);
    r.Component<CameraBrain, MonoBehaviour>("CameraBrain")
        .Field("defaultBlend", &CameraBrain::defaultBlend)
        .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

void InstallVirtualCameras(Engine& engine) {
    engine.Module<VcamState>();
    engine.AddHook(EnginePhase::LateUpdateEnd, 0, [] { CameraBrain::UpdateAll(); });
}

} // namespace engine
