/*
 * Stages one model for viewing: it instantiates the model, measures the world box around its mesh
 * vertices, then places a camera and a directional light to suit that box. The function returns at
 * the first failure, so the camera and light are created only once there is something to frame. An
 * optional clip is started after the measuring, so the framing follows the model as instantiated
 * and not as animated.
 */
#include "tests/engine/render/ModelViewScene.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"

#include <algorithm>
#include <cmath>

namespace rendercheck {

using namespace engine;

bool LoadModelView(const std::string& model, std::string& error, const std::string& clip) {
    auto t = Template::Parse(R"({"name": "Model", "model": ")" + model + R"("})", model, error);
    if (!t) return false;
    GameObject* root = Instantiate(t);
    if (!root) {
        error = "cannot instantiate " + model;
        return false;
    }
    // World bounds of everything drawn.
    Vector3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
        auto* mf = r->gameObject()->GetComponent<MeshFilter>();
        if (!mf || !mf->mesh) continue;
        for (const Vector3& v : mf->mesh->vertices) {
            Vector3 w = r->transform()->TransformPoint(v);
            lo = Vector3::Min(lo, w);
            hi = Vector3::Max(hi, w);
        }
    }
    // Skinned vertices go through the renderer's transform alone, with no bone matrices, so the
    // box fits the stored mesh and not a pose.
    for (SkinnedMeshRenderer* r : root->GetComponentsInChildren<SkinnedMeshRenderer>()) {
        if (!r->sharedMesh) continue;
        for (const Vector3& v : r->sharedMesh->vertices) {
            Vector3 w = r->transform()->TransformPoint(v);
            lo = Vector3::Min(lo, w);
            hi = Vector3::Max(hi, w);
        }
    }
    if (!clip.empty()) {
        auto* anim = root->AddComponent<Animator>();
        anim->model = Resources::LoadAsset<Model>(model);
        anim->states = {{clip, clip, true, 1.0f}};
        anim->crossFade = 0.0f;
        if (!anim->Play(clip)) {
            error = model + " has no clip " + clip;
            return false;
        }
    }
    // lo.x stays above hi.x, 1e9 against -1e9, only if no vertex was seen; a single vertex already
    // makes them equal and passes.
    if (lo.x > hi.x) {
        error = model + " draws nothing";
        return false;
    }
    Vector3 center = (lo + hi) * 0.5f;
    float radius = (hi - lo).magnitude() * 0.5f;

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    Camera* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = kModelViewBackground;
    // From the front left, 25° above: the distance puts the bounding sphere in the middle
    // ~90% of the vertical field of view.
    Vector3 dir = Vector3(-0.55f, 0.42f, 0.72f).normalized();
    // Sine and not tangent, because the edge of the view cone touches the sphere. With a 60° field
    // of view the half angle is 27° and the distance about 2.2 radii.
    float distance = radius / std::sin(cam->fieldOfView * 0.45f * 3.14159265f / 180.0f);
    camGo->transform()->SetPosition(center + dir * distance);
    camGo->transform()->LookAt(center);
    // The sphere ends at distance + radius, so this leaves three radii to spare behind it.
    cam->farClipPlane = distance + radius * 4;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, 30, 0});
    Light* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 1.0f;
    return true;
}

} // namespace rendercheck
