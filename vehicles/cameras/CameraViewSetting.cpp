#include "vehicles/cameras/CameraViewSetting.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

using namespace engine;

void CameraViewSetting::AdjustPosition() {
    currentWidth = float(Screen::width());
    // t: how far the screen's width is from the reference, as a fraction of it, capped at 100 %.
    // With no reference width (0) every screen counts as 100 % off, the limit of the formula;
    // testing for it first also keeps a zero-wide screen from giving 0 / 0.
    float t = normalWidth != 0.0f ? Mathf::Min(Mathf::Abs(1.0f - currentWidth / normalWidth), 1.0f) : 1.0f;
    viewportPosition.z = minPos + (maxPos - minPos) * t;
    if (mainCamera) transform()->SetPosition(mainCamera->ViewportToWorldPoint(viewportPosition));
}

void CameraViewSetting::ScreenValues() {
    Debug::Log("Game View Width: " + std::to_string(Screen::width()));
    Debug::Log("Game View Height: " + std::to_string(Screen::height()));
}
