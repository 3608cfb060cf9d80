#include "engine/render/RenderWorld.h"

#include "engine/render/Light.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderWorld& RenderWorld::Get() {
    static RenderWorld world;
    return world;
}

void Renderer::OnEnable() {
    RenderWorld::Add(RenderWorld::Get().renderers, this);
}
void Renderer::OnDisable() {
    RenderWorld::Remove(RenderWorld::Get().renderers, this);
}
bool Renderer::isVisible() const {
    return _visibleFrame >= 0 && _visibleFrame == RenderWorld::Get().frame;
}

void Light::OnEnable() {
    RenderWorld::Add(RenderWorld::Get().lights, this);
}
void Light::OnDisable() {
    RenderWorld::Remove(RenderWorld::Get().lights, this);
}

void Outline::OnEnable() {
    RenderWorld::Add(RenderWorld::Get().outlines, this);
}
void Outline::OnDisable() {
    RenderWorld::Remove(RenderWorld::Get().outlines, this);
}

// A clear afternoon: blue sky, pale horizon, grey-green ground, soft fill light.
Color RenderSettings::ambientLight{0.42f, 0.45f, 0.52f, 1.0f};
Color RenderSettings::skyColor{0.30f, 0.55f, 0.90f, 1.0f};
Color RenderSettings::horizonColor{0.80f, 0.87f, 0.95f, 1.0f};
Color RenderSettings::groundColor{0.42f, 0.44f, 0.40f, 1.0f};
bool RenderSettings::fog = false;
FogMode RenderSettings::fogMode = FogMode::Linear;
Color RenderSettings::fogColor{0.80f, 0.87f, 0.95f, 1.0f};
float RenderSettings::fogStartDistance = 60.0f;
float RenderSettings::fogEndDistance = 300.0f;
float RenderSettings::fogDensity = 0.01f;

void RenderSettings::Reset() {
    ambientLight = {0.42f, 0.45f, 0.52f, 1.0f};
    skyColor = {0.30f, 0.55f, 0.90f, 1.0f};
    horizonColor = {0.80f, 0.87f, 0.95f, 1.0f};
    groundColor = {0.42f, 0.44f, 0.40f, 1.0f};
    fog = false;
    fogMode = FogMode::Linear;
    fogColor = {0.80f, 0.87f, 0.95f, 1.0f};
    fogStartDistance = 60.0f;
    fogEndDistance = 300.0f;
    fogDensity = 0.01f;
}

} // namespace engine
