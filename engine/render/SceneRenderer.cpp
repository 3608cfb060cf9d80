#include "engine/render/SceneRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

namespace {
constexpr int kMaxFrameLights = 32;
constexpr int kMaxLightsPerDraw = 4;
} // namespace

void SimulateRenderers() {
    // Copies first: a collision callback may switch objects off (changing the lists).
    std::vector<Ref<ParticleSystem>> systems;
    std::vector<Ref<TrailRenderer>> trails;
    for (Renderer* r : RenderWorld::Get().simulated) {
        if (auto* p = CastTo<ParticleSystem>(r))
            systems.emplace_back(p);
        else if (auto* t = CastTo<TrailRenderer>(r))
            trails.emplace_back(t);
    }
    float dt = Time::deltaTime(), now = Time::time();
    for (auto& s : systems)
        if (s && s->isActiveAndEnabled()) s->Simulate(dt);
    for (auto& t : trails)
        if (t && t->isActiveAndEnabled()) t->Simulate(now);
}

void SceneRenderer::BuildPass(Camera& cam, CameraPass& pass, bool shadows, float sceneScaleX,
                              float sceneScaleY, RenderStats& stats) {
    DrawContext& ctx = _ctx;
    ctx.Reset();
    Transform* ct = cam.transform();
    ctx.camera = &cam;
    ctx.view = cam.worldToCameraMatrix();
    ctx.projection = cam.projectionMatrix();
    ctx.viewProjection = ctx.projection * ctx.view;
    ctx.cameraPosition = ct->position();
    ctx.cameraForward = ct->forward();
    ctx.cameraRight = ct->right();
    ctx.cameraUp = ct->up();
    // The viewport in the scene's target (smaller than the window at a reduced render scale).
    const Rect full = cam.pixelRect();
    ctx.pixelRect =
        Rect::MinMaxRect(std::round(full.xMin() * sceneScaleX), std::round(full.yMin() * sceneScaleY),
                         std::round(full.xMax() * sceneScaleX), std::round(full.yMax() * sceneScaleY));
    ctx.orthographic = cam.orthographic;
    ctx.frame = RenderWorld::Get().frame;
    ctx.ComputePlanes();

    RenderWorld& world = RenderWorld::Get();
    for (Renderer* r : world.renderers) {
        if (!r->isActiveAndEnabled() || !cam.cullingMask.Contains(r->gameObject()->layer())) continue;
        r->Collect(ctx);
        if (auto* ps = CastTo<ParticleSystem>(r))
            stats.particles += ps->isVisible() ? ps->particleCount() : 0;
    }

    // Outlines: each enabled Outline re-draws the meshes below it as rims.
    pass.outlineGroups.clear();
    for (Outline* o : world.outlines) {
        if (!o->isActiveAndEnabled() || o->outlineWidth <= 0.0f || o->outlineColor.a <= 0.0f) continue;
        std::vector<int> group;
        for (MeshRenderer* mr : o->meshRenderers()) {
            if (!mr->isActiveAndEnabled() || !cam.cullingMask.Contains(mr->gameObject()->layer())) continue;
            size_t before = ctx.items.size();
            mr->Collect(ctx);
            for (size_t i = before; i < ctx.items.size(); ++i) {
                DrawItem& d = ctx.items[i];
                d.outline = true;
                d.outlineAlways = o->mode == OutlineMode::OutlineAll;
                d.outlineColor = o->outlineColor;
                // In the scene target's pixels, so that the rim keeps its width on screen.
                d.outlineWidth = std::min(o->outlineWidth, 20.0f) * sceneScaleX;
                group.push_back(int(i));
            }
        }
        if (!group.empty()) pass.outlineGroups.push_back(std::move(group));
    }

    // Lights: the brightest directional light is the sun; point and spot lights in view.
    pass.hasSun = false;
    pass.sunColor = Color::black();
    pass.lights.clear();
    float sunIntensity = -1.0f;
    float sunShadowStrength = 0.0f;
    for (Light* l : world.lights) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0.0f) continue;
        Transform* lt = l->transform();
        if (l->type == LightType::Directional) {
            if (l->intensity > sunIntensity) {
                sunIntensity = l->intensity;
                pass.hasSun = true;
                pass.sunDirection = lt->forward();
                pass.sunColor = l->color * l->intensity;
                sunShadowStrength = Mathf::Clamp01(l->shadowStrength);
            }
            continue;
        }
        if (int(pass.lights.size()) >= kMaxFrameLights) continue;
        Vector3 p = lt->position();
        float range = std::max(l->range, 1e-3f);
        if (!ctx.Visible(p, range)) continue;
        FrameLight fl;
        fl.position = p;
        fl.range = range;
        fl.color = l->color * l->intensity;
        fl.spot = l->type == LightType::Spot;
        fl.direction = lt->forward();
        float half = Mathf::Clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad;
        fl.cosOuter = std::cos(half);
        fl.cosInner = std::cos(half * 0.8f);
        pass.lights.push_back(fl);
    }

    // The sun's shadows, fitted to what this camera sees.
    const RenderSettings& rs = RenderSettings::current();
    pass.shadow.enabled = false;
    pass.shadow.casters.clear();
    if (pass.hasSun && shadows && sunShadowStrength > 0.0f) {
        pass.shadow.resolution = std::clamp(rs.shadowResolution, 64, 4096);
        pass.shadow.strength = sunShadowStrength;
        FitShadowPass(cam, ctx, pass.sunDirection, rs.shadowDistance, pass.shadow);
    }

    // Each lit draw gets the strongest few local lights whose range reaches its bounds.
    for (DrawItem& d : ctx.items) {
        d.lightCount = 0;
        if (!d.lit || pass.lights.empty()) continue;
        std::pair<float, int> best[kMaxLightsPerDraw];
        int n = 0;
        for (int i = 0; i < int(pass.lights.size()); ++i) {
            const FrameLight& l = pass.lights[size_t(i)];
            float dist = (l.position - d.center).magnitude();
            if (dist > l.range + d.radius) continue;
            float score = (l.color.r + l.color.g + l.color.b) / (1.0f + dist * dist / (l.range * l.range));
            if (n < kMaxLightsPerDraw)
                best[n++] = {score, i};
            else {
                int weakest = 0;
                for (int k = 1; k < n; ++k)
                    if (best[k].first < best[weakest].first) weakest = k;
                if (score > best[weakest].first) best[weakest] = {score, i};
            }
        }
        // In frame order, so that draws lit by the same lights compare equal and batch.
        for (int k = 1; k < n; ++k)
            for (int j = k; j > 0 && best[j - 1].second > best[j].second; --j)
                std::swap(best[j - 1], best[j]);
        for (int k = 0; k < n; ++k)
            d.lights[k] = uint8_t(best[k].second);
        d.lightCount = n;
    }

    // Opaque draws grouped by mesh, texture and state (so that the back end can draw each
    // group as one instanced call), front to back within a group; blended ones back to
    // front, sorting order first.
    pass.opaque.clear();
    pass.transparent.clear();
    for (int i = 0; i < int(ctx.items.size()); ++i) {
        const DrawItem& d = ctx.items[size_t(i)];
        if (d.outline) continue;
        (d.blend == RenderMode::Opaque ? pass.opaque : pass.transparent).push_back(i);
    }
    auto& items = ctx.items;
    std::stable_sort(pass.opaque.begin(), pass.opaque.end(), [&](int a, int b) {
        const DrawItem &x = items[size_t(a)], &y = items[size_t(b)];
        if (x.mesh != y.mesh) return std::less<const Mesh*>()(x.mesh, y.mesh);
        if (x.texture != y.texture) return std::less<const Texture*>()(x.texture, y.texture);
        if (x.cullBack != y.cullBack) return x.cullBack;
        if (x.lit != y.lit) return x.lit;
        if (x.lightCount != y.lightCount) return x.lightCount < y.lightCount;
        for (int k = 0; k < x.lightCount; ++k)
            if (x.lights[k] != y.lights[k]) return x.lights[k] < y.lights[k];
        return x.depth < y.depth;
    });
    std::stable_sort(pass.transparent.begin(), pass.transparent.end(), [&](int a, int b) {
        const DrawItem &x = items[size_t(a)], &y = items[size_t(b)];
        if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
        return x.depth > y.depth;
    });

    pass.ctx = &ctx;
    pass.clear = cam.clearFlags;
    pass.background = cam.backgroundColor;

    // Batches: runs of draws with the same mesh (dynamic geometry never batches), texture,
    // state and lights.
    pass.batches.clear();
    auto same = [](const DrawItem& a, const DrawItem& b) {
        if (!a.mesh || a.mesh != b.mesh || a.jointCount || b.jointCount || a.texture != b.texture ||
            a.blend != b.blend || a.cullBack != b.cullBack || a.lit != b.lit || a.lightCount != b.lightCount)
            return false;
        for (int k = 0; k < a.lightCount; ++k)
            if (a.lights[k] != b.lights[k]) return false;
        return true;
    };
    for (bool transparent : {false, true}) {
        const std::vector<int>& list = transparent ? pass.transparent : pass.opaque;
        for (size_t i = 0; i < list.size();) {
            size_t n = 1;
            while (i + n < list.size() && n < CameraPass::kMaxBatch &&
                   same(items[size_t(list[i])], items[size_t(list[i + n])]))
                ++n;
            pass.batches.push_back({transparent, i, n});
            i += n;
        }
    }

    // Opaque batches front to back by their nearest draw, so that depth testing skips the
    // pixels of what lies behind (the ground under the objects on it).
    std::vector<float> nearest(pass.batches.size(), 0.0f);
    for (size_t b = 0; b < pass.batches.size(); ++b) {
        const CameraPass::Batch& batch = pass.batches[b];
        const std::vector<int>& list = batch.transparent ? pass.transparent : pass.opaque;
        float m = 1e30f;
        for (size_t k = 0; k < batch.count; ++k)
            m = std::min(m, items[size_t(list[batch.first + k])].depth);
        nearest[b] = m;
    }
    std::vector<size_t> order(pass.batches.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const auto &x = pass.batches[a], &y = pass.batches[b];
        if (x.transparent != y.transparent) return !x.transparent;
        return !x.transparent && nearest[a] < nearest[b];
    });
    std::vector<CameraPass::Batch> sorted;
    sorted.reserve(order.size());
    for (size_t i : order)
        sorted.push_back(pass.batches[i]);
    pass.batches = std::move(sorted);

    // Figures: one draw per batch, the sky when drawn, and two per outlined mesh.
    for (int i : pass.opaque)
        stats.triangles += items[size_t(i)].triangles();
    for (int i : pass.transparent)
        stats.triangles += items[size_t(i)].triangles();
    stats.items += int(pass.opaque.size() + pass.transparent.size());
    stats.drawCalls += int(pass.batches.size());
    for (auto& g : pass.outlineGroups)
        stats.drawCalls += int(g.size()) * 2;
    if (cam.clearFlags == CameraClearFlags::Skybox) ++stats.drawCalls;
    if (pass.shadow.enabled) {
        const auto& casters = pass.shadow.casters;
        stats.shadowCasters += int(casters.size());
        for (size_t i = 0; i < casters.size();) {
            size_t n = 1;
            while (i + n < casters.size() && n < CameraPass::kMaxBatch &&
                   casters[i + n].mesh == casters[i].mesh && casters[i + n].twoSided == casters[i].twoSided)
                ++n;
            ++stats.drawCalls;
            i += n;
        }
    }
}

void SceneRenderer::SkipFrame(RenderStats& stats) {
    RenderWorld& world = RenderWorld::Get();
    ++world.frame;
    stats.drawCalls = stats.items = stats.triangles = stats.cameras = stats.particles = stats.shadowCasters =
        0;
    stats.sceneMs = 0.0;
    stats.renderScale = 1.0f;
    stats.frame = world.frame;
}

void SceneRenderer::Render(RenderBackend& backend, int width, int height, RenderStats& stats,
                           float sceneScale) {
    SkipFrame(stats);
    sceneScale =
        std::isfinite(sceneScale) ? std::clamp(sceneScale, RenderScaleControl::kMinimum, 1.0f) : 1.0f;
    const float used = backend.BeginFrame(width, height, sceneScale);
    stats.renderScale = used;
    const float sx = width > 0 ? float(ScaledSize(width, used)) / float(width) : 1.0f;
    const float sy = height > 0 ? float(ScaledSize(height, used)) / float(height) : 1.0f;
    std::vector<Camera*> cameras = Camera::allCameras();
    // Nothing drawn is black, as a display with no camera shows.
    backend.ClearAll(Color::black());
    // Shadows: −1 = automatic (on a GPU; off on a software rasteriser, where they cost more than
    // the rest of the frame), 0 = off, 1 = on.
    const int shadowSetting = RenderSettings::current().shadows;
    const bool shadows = shadowSetting > 0 || (shadowSetting < 0 && !backend.isSoftwareRasteriser());
    // At a reduced scale only the world is drawn small: a camera that clears just the depth
    // over what the cameras before it drew (the cockpit's controls) is drawn at full size
    // over the stretched scene, as crisp as the UI.
    bool reduced = used < 1.0f, drewWorld = false;
    for (Camera* cam : cameras) {
        if (cam->pixelWidth() <= 0 || cam->pixelHeight() <= 0) continue;
        if (reduced && drewWorld && cam->clearFlags == CameraClearFlags::Depth) {
            backend.EndReducedScene();
            reduced = false;
        }
        drewWorld = true;
        BuildPass(*cam, _pass, shadows, reduced ? sx : 1.0f, reduced ? sy : 1.0f, stats);
        backend.DrawCamera(_pass);
        ++stats.cameras;
    }
    backend.EndScene();
}

} // namespace engine
