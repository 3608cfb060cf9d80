// Joins the virtual-camera system to the engine: type registration and the per-frame step.
#pragma once

namespace engine {

class Engine;

/// Registers VirtualCamera and CameraBrain with the type registry (after RegisterCoreTypes).
void RegisterVirtualCameraTypes();
/// Runs every CameraBrain once per frame in EnginePhase::LateUpdateEnd, after every LateUpdate.
void InstallVirtualCameras(Engine& engine);

} // namespace engine
