/*
 * Keeps the list of enabled virtual cameras and picks the one to drive a brain. Enabling a camera
 * lists it and gives it a stamp from a shared counter; Highest compares priorities, then stamps,
 * and UpdateState places a camera and reports the result.
 */
#include "engine/vcam/VirtualCamera.h"

#include "engine/core/Engine.h"
#include "engine/vcam/VcamState.h"

#include <algorithm>

namespace engine {

VcamState& VcamState::Get() {
    return Engine::Get().Module<VcamState>();
}

namespace {
std::vector<Ref<VirtualCamera>>& Registry() {
    return VcamState::Get().cameras;
}
} // namespace

void VirtualCamera::OnEnable() {
    _stamp = ++VcamState::Get().stampCounter;
    _stampedPriority = priority;
    auto& r = Registry();
    // Also drops references whose camera is gone.
    std::erase_if(r, [this](const Ref<VirtualCamera>& c) { return !c || c.get() == this; });
    r.push_back(Ref<VirtualCamera>(this));
}

void VirtualCamera::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<VirtualCamera>& c) { return !c || c.get() == this; });
}

std::vector<VirtualCamera*> VirtualCamera::LiveCameras() {
    std::vector<VirtualCamera*> out;
    for (const auto& c : Registry())
        if (VirtualCamera* v = c.get(); v && v->isLive()) out.push_back(v);
    return out;
}

VirtualCamera* VirtualCamera::Highest() {
    VirtualCamera* best = nullptr;
    // All restamping comes before any comparison. With A at priority 5, stamp 1, and B at 10,
    // stamp 2, raising A to 10 gives it stamp 3 and it beats B. A change undone before the next
    // call goes unnoticed.
    for (VirtualCamera* v : LiveCameras()) {
        // A changed priority counts as a fresh activation for the tie rule.
        if (v->priority != v->_stampedPriority) {
            v->_stampedPriority = v->priority;
            v->_stamp = ++VcamState::Get().stampCounter;
        }
    }
    for (VirtualCamera* v : LiveCameras())
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->_stamp > best->_stamp))
            best = v;
    return best;
}

CameraState VirtualCamera::UpdateState() {
    Transform* t = transform();
    if (Transform* f = follow.get()) {
        Vector3 offset = offsetInTargetSpace ? f->rotation() * followOffset : followOffset;
        t->SetPosition(f->position() + offset);
    }
    if (Transform* l = lookAt.get()) {
        Vector3 dir = l->position() - t->position();
        // Closer than about 0.00001 units there is no usable direction, so the old rotation stays.
        // The direction is measured after the follow step has moved the camera.
        if (dir.sqrMagnitude() > 1e-10f) t->SetRotation(Quaternion::LookRotation(dir));
    }
    return {t->position(), t->rotation(), fieldOfView};
}

} // namespace engine
