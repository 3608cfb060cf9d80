#include "engine/vcam/CameraBrain.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/vcam/VcamState.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Ref<CameraBrain>>& Brains() {
    return VcamState::Get().brains;
}

CameraState Blend(const CameraState& a, const CameraState& b, float s) {
    return {Vector3::LerpUnclamped(a.position, b.position, s), Quaternion::Slerp(a.rotation, b.rotation, s),
            a.fieldOfView + (b.fieldOfView - a.fieldOfView) * s};
}
} // namespace

Camera* CameraBrain::OutputCamera() const {
    return GetComponent<Camera>();
}

void CameraBrain::OnEnable() {
    auto& b = Brains();
    std::erase_if(b, [this](const Ref<CameraBrain>& r) { return !r || r.get() == this; });
    b.push_back(Ref<CameraBrain>(this));
}

void CameraBrain::OnDisable() {
    std::erase_if(Brains(), [this](const Ref<CameraBrain>& r) { return !r || r.get() == this; });
}

std::vector<CameraBrain*> CameraBrain::All() {
    std::vector<CameraBrain*> out;
    for (const auto& r : Brains())
        if (CameraBrain* b = r.get(); b && b->isActiveAndEnabled()) out.push_back(b);
    return out;
}

void CameraBrain::UpdateAll() {
    for (CameraBrain* b : All())
        b->ManualUpdate(b->ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void CameraBrain::Apply(const CameraState& s) {
    _output = s;
    transform()->SetPositionAndRotation(s.position, s.rotation);
    if (Camera* cam = OutputCamera()) cam->fieldOfView = s.fieldOfView;
}

void CameraBrain::ManualUpdate(float dt) {
    VirtualCamera* best = VirtualCamera::Highest();
    VirtualCamera* current = _active.get();
    if (!best) {
        // Nothing live: the camera keeps whatever its own components give it.
        _active.Reset();
        _from.Reset();
        _blending = false;
        return;
    }
    if (best != current) {
        if (!current && !_active.IsAssigned()) {
            _blending = false; // the first camera after none is a cut
        } else if (defaultBlend <= 0.0f) {
            _blending = false;
        } else {
            // Start from what the camera shows now: the outgoing camera itself while it stays
            // live and no blend was running, otherwise a snapshot of the current output.
            _fromState = _output;
            _from = (!_blending && current && current->isLive()) ? Ref<VirtualCamera>(current)
                                                                 : Ref<VirtualCamera>();
            _blending = true;
            _blendElapsed = 0.0;
        }
        _active = Ref<VirtualCamera>(best);
    }

    CameraState target = best->UpdateState();
    if (!_blending) {
        Apply(target);
        return;
    }
    _blendElapsed += dt;
    // The slack lets 120 frames of 1/60 s end a 2 s blend despite rounding.
    float t = float(std::clamp(_blendElapsed / defaultBlend, 0.0, 1.0));
    if (_blendElapsed >= defaultBlend - 1e-6) t = 1.0f;
    float s = t * t * (3.0f - 2.0f * t);
    if (VirtualCamera* from = _from.get(); from && from->isLive()) _fromState = from->UpdateState();
    Apply(Blend(_fromState, target, s));
    if (t >= 1.0f) {
        _blending = false;
        _from.Reset();
    }
}

} // namespace engine
