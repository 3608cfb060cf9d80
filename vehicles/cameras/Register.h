// Registers the camera components (CameraFollow, CameraTrigger, CameraManager,
// CameraViewSetting) with their serialised fields and the methods event lists call. Call
// after the engine's registrations (render, vcam, physics).
#pragma once

void RegisterCameraTypes();
