/*
 * Ties the render components to the lists the scene pass walks. Enabling a component adds its raw
 * pointer to the RenderWorld held by the engine's RenderModule and disabling takes it out, so both
 * calls need that module to be reachable.
 */
#include "engine/render/RenderWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderModule& RenderModule::Get() {
    return Engine::Get().Module<RenderModule>();
}

RenderWorld& RenderWorld::Get() {
    return RenderModule::Get().world;
}

void Renderer::OnEnable() {
    RenderWorld& world = RenderWorld::Get();
    RenderWorld::Add(world.renderers, this);
    if (simulates()) RenderWorld::Add(world.simulated, this);
}
void Renderer::OnDisable() {
    RenderWorld& world = RenderWorld::Get();
    RenderWorld::Remove(world.renderers, this);
    // simulates() must answer as it did in OnEnable: a switch to false in between would leave this
    // pointer in the list.
    if (simulates()) RenderWorld::Remove(world.simulated, this);
}
bool Renderer::isVisible() const {
    // A mark counts for one frame number: marked in frame 7, the renderer is no longer visible
    // once frame is 8, until marked again. −1 means never drawn.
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
const std::vector<MeshRenderer*>& Outline::meshRenderers() const {
    // The search through the children is repeated only after the hierarchy version has changed.
    // The caller gets a reference to the cache, which a later call may refill.
    if (_renderersVersion != GameObject::hierarchyVersion()) {
        _renderers = GetComponentsInChildren<MeshRenderer>();
        _renderersVersion = GameObject::hierarchyVersion();
    }
    return _renderers;
}

RenderSettings& RenderSettings::current() {
    return RenderModule::Get().settings;
}

} // namespace engine
