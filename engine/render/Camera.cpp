/*
 * Registers enabled cameras in the shared RenderWorld list, which the static lookups search, and
 * converts points between world, viewport and screen. The forward path applies the view matrix,
 * the projection and then pixelRect; the way back builds the camera-space point from two entries
 * of the projection instead of inverting it. Both directions use the same viewport and the same
 * cached view matrix, so they stay consistent.
 */
#include "engine/render/Camera.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

void Camera::OnEnable() {
    RenderWorld::Add(RenderWorld::Get().cameras, this);
}
void Camera::OnDisable() {
    RenderWorld::Remove(RenderWorld::Get().cameras, this);
}

Camera* Camera::main() {
    for (Camera* c : RenderWorld::Get().cameras)
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : RenderWorld::Get().cameras)
        if (c->isActiveAndEnabled()) out.push_back(c);
    // The sort is stable, so cameras of equal depth keep their order in the list: depths 1, 0, 1
    // come out as second, first, third.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

// The viewport in whole pixels, exactly as the renderer sets glViewport, so that conversions
// and pictures agree to the pixel.
Rect Camera::pixelRect() const {
    float w = float(Screen::width()), h = float(Screen::height());
    // Edges are rounded, not sizes, so that neighbouring viewports meet without a gap or overlap:
    // on 1001 pixels two halves meet at round(500.5) = 501 and are 501 and 500 wide.
    float x0 = std::round(Mathf::Clamp01(rect.x) * w), y0 = std::round(Mathf::Clamp01(rect.y) * h);
    float x1 = std::round(Mathf::Clamp01(rect.x + rect.width) * w),
          y1 = std::round(Mathf::Clamp01(rect.y + rect.height) * h);
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

int Camera::pixelWidth() const {
    return int(pixelRect().width);
}
int Camera::pixelHeight() const {
    return int(pixelRect().height);
}

float Camera::aspect() const {
    Rect r = pixelRect();
    // A viewport of no height counts as square, which avoids a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The inverse of the camera's pose (scale ignored), then z negated: the left-handed
    // world's +Z forward becomes the −Z that GL projections look down.
    Transform* t = transform();
    // The pose is compared as raw bits, so 0 and -0 differ; that costs a recomputation but cannot
    // return the matrix of another pose.
    const Vector3 position = t->position();
    const Quaternion rotation = t->rotation();
    // Bit for bit the same pose gives the same matrix.
    if (_viewValid && std::memcmp(&position, &_viewPosition, sizeof position) == 0 &&
        std::memcmp(&rotation, &_viewRotation, sizeof rotation) == 0)
        return _view;
    Matrix4x4 pose = Matrix4x4::TRS(position, rotation, Vector3::one());
    _view = Matrix4x4::Scale({1, 1, -1}) * pose.inverse();
    _viewPosition = position;
    _viewRotation = rotation;
    _viewValid = true;
    return _view;
}

Matrix4x4 Camera::projectionMatrix() const {
    // Both planes at 0 become 0.0001 and 0.0011, which keeps the depth range from collapsing to
    // nothing.
    float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        float hh = orthographicSize, hw = orthographicSize * aspect();
        return Matrix4x4::Ortho(-hw, hw, -hh, hh, n, f);
    }
    return Matrix4x4::Perspective(Mathf::Clamp(fieldOfView, 1e-3f, 179.0f), aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(Vector3 p) const {
    Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(p);
    float depth = -v.z;
    Matrix4x4 proj = projectionMatrix();
    Vector4 clip = proj * Vector4(v.x, v.y, v.z, 1.0f);
    float w = clip.w;
    // Under perspective, w is near 0 for a point in the camera's own plane. The nudge keeps its
    // sign, so points just behind still come out mirrored.
    if (std::abs(w) < 1e-12f) w = w < 0 ? -1e-12f : 1e-12f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, depth};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const {
    return ViewportToScreenPoint(WorldToViewportPoint(p));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    // Normalised device x, y; the camera-space point at depth d has x_ndc = P00 · x / d (and
    // likewise y) for a perspective projection, x_ndc = P00 · x for an orthographic one.
    Matrix4x4 proj = projectionMatrix();
    float nx = vp.x * 2.0f - 1.0f, ny = vp.y * 2.0f - 1.0f, d = vp.z;
    // Perspective widens the view with depth and orthographic does not. At 60 degrees proj(1, 1)
    // is about 1.732, so the top edge (ny = 1) at depth 10 lies 10 / 1.732 = 5.77 above the axis.
    float scale = orthographic ? 1.0f : d;
    Vector3 cam(nx * scale / proj(0, 0), ny * scale / proj(1, 1), -d);
    return cameraToWorldMatrix().MultiplyPoint3x4(cam);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(Vector3 vp) const {
    Vector3 origin = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    if (orthographic) return Ray(origin, transform()->forward());
    // A second point one unit deeper gives the direction, which works even with a near plane of 0,
    // where the origin is the camera's position.
    Vector3 far = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane + 1.0f});
    return Ray(origin, far - origin);
}

Ray Camera::ScreenPointToRay(Vector3 s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

} // namespace engine
