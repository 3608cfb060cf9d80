#include "vehicles/cameras/CameraViewSetting.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

using namespace engine;

void CameraViewSetting::AdjustPosition() {
    currentWidth = float(Screen::width());
    // A zero reference width would divide by zero; treat it as "no reference" (nearest depth).
    float t = normalWidth != 0.0f ? Mathf::Min(Mathf::Abs(1.0f - currentWidth / normalWidth), 1.0f) : 0.0f;
    viewportPosition.z = minPos + (maxPos - minPos) * t;
    if (mainCamera) transform()->SetPosition(mainCamera->ViewportToWorldPoint(viewportPosition));
}

void CameraViewSetting::ScreenValues() {
    Debug::Log("Game View Width: " + std::to_string(Screen::width()));
    Debug::Log("Game View Height: " + std::to_string(Screen::height()));
}
