/*
 * Adds a fixed set of extra objects to the scene that is already loaded: primitives with smooth
 * and glowing materials, a point and a spot light, particles, a line, a trail, two text labels, an
 * outline and a sprite. One function makes them all and keeps no pointers, so a second call adds a
 * second set. The outline goes on the scene's own YellowBox, so the scene has to be loaded first.
 * Without that object, or without the coin sprite, that part is left out and the rest is still
 * made.
 */
#include "tests/engine/render/RenderDemo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMeshLabel.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Resources.h"

namespace rendercheck {

using namespace engine;

void AddDemoObjects() {
    // Position, scale and colour replace the primitive's defaults. The object is returned so that
    // the caller can go on to set smoothness or emission on the same material.
    auto prim = [](PrimitiveType t, Vector3 pos, Vector3 scale, Color c) {
        GameObject* go = CreatePrimitive(t);
        go->transform()->SetPosition(pos);
        go->transform()->SetLocalScale(scale);
        go->GetComponent<MeshRenderer>()->material.color = c;
        return go;
    };
    // The sphere primitive is 1 across, so at scale 1.2 with its centre at 0.6 it just touches y =
    // 0.
    prim(PrimitiveType::Sphere, {0, 0.6f, 6}, {1.2f, 1.2f, 1.2f}, {0.9f, 0.9f, 0.95f})
        ->GetComponent<MeshRenderer>()
        ->material.smoothness = 0.8f;
    // The cylinder primitive is 2 high: a y scale of 0.5 makes it 1 high, and a centre at 0.5
    // stands it on y = 0.
    prim(PrimitiveType::Cylinder, {-1, 0.5f, 12}, {0.6f, 0.5f, 0.6f}, {0.6f, 0.3f, 0.8f});
    prim(PrimitiveType::Capsule, {1.2f, 1.0f, 12}, {0.6f, 0.5f, 0.6f}, {0.2f, 0.7f, 0.7f});
    GameObject* glow = prim(PrimitiveType::Cube, {0, 0.25f, 3}, {0.5f, 0.5f, 0.5f}, {0.2f, 0.2f, 0.2f});
    glow->GetComponent<MeshRenderer>()->material.emission = {0.1f, 0.6f, 1.0f, 1};

    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform()->SetPosition({-1.2f, 1.2f, 5});
    Light* l = lamp->AddComponent<Light>();
    l->type = LightType::Point;
    l->color = {1.0f, 0.55f, 0.1f, 1};
    l->intensity = 2.0f;
    l->range = 4.0f;

    GameObject* spot = GameObject::Create("Spot");
    spot->transform()->SetPosition({1.5f, 4.0f, 7});
    // A pitch of 90° turns the forward axis from +Z to straight down; the jet below uses −60° to
    // point upwards.
    spot->transform()->SetEulerAngles({90, 0, 0});
    Light* s = spot->AddComponent<Light>();
    s->type = LightType::Spot;
    s->color = {1.0f, 0.2f, 0.9f, 1};
    s->intensity = 2.5f;
    s->range = 8.0f;
    s->spotAngle = 40.0f;

    GameObject* jet = GameObject::Create("Jet");
    jet->transform()->SetPosition({0.5f, 0.5f, 2});
    jet->transform()->SetEulerAngles({-60, 20, 0});
    ParticleSystem* ps = jet->AddComponent<ParticleSystem>();
    ps->startSpeed = 6;
    ps->startLifetime = 1.2f;
    ps->startSize = 0.25f;
    ps->endSize = 2.0f;
    ps->startColor = {0.6f, 0.8f, 1.0f, 0.8f};
    ps->endColor = {1, 1, 1, 0};
    ps->emissionRate = 120;
    ps->gravityModifier = 1.0f;
    ps->shapeAngle = 8;
    ps->shapeRadius = 0.05f;
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    ps->randomSeed = 7;

    GameObject* line = GameObject::Create("Guide");
    LineRenderer* lr = line->AddComponent<LineRenderer>();
    lr->positions = {{-3.5f, 0.05f, 2}, {-1, 0.05f, 5}, {0, 0.05f, 8}, {1, 0.05f, 11}};
    lr->SetWidth(0.15f);
    lr->startColor = {1, 1, 0.2f, 1};
    lr->endColor = {1, 0.3f, 0.1f, 1};

    GameObject* trail = GameObject::Create("Trail");
    trail->transform()->SetPosition({3.5f, 1.5f, 5});
    TrailRenderer* tr = trail->AddComponent<TrailRenderer>();
    tr->startWidth = 0.3f;
    tr->time = 1.0f;
    tr->startColor = {0.3f, 1, 0.4f, 1};
    tr->endColor = {0.3f, 1, 0.4f, 0};
    // A few recorded points so that a short run shows a trail.
    for (int i = 0; i < 8; ++i) {
        trail->transform()->SetPosition(
            {3.5f - 0.2f * float(i) * 0.0f, 1.5f + 0.15f * float(i), 5 + 0.2f * float(i)});
        // From the second pass on the object has moved 0.25 (0.15 up, 0.2 along Z) before this
        // call, so there is a new place to record. The argument runs from 0 to 0.35, below the
        // trail's time of 1.
        tr->Simulate(float(i) * 0.05f);
    }

    GameObject* label = GameObject::Create("Bubble");
    label->transform()->SetPosition({2.5f, 1.8f, 4});
    TextMeshLabel* text = label->AddComponent<TextMeshLabel>();
    text->text = "Tow me!";
    text->fontSize = 4;
    text->color = Color::black();
    text->backgroundColor = {1, 1, 1, 0.85f};
    text->bold = true;

    GameObject* fixed = GameObject::Create("Sign");
    fixed->transform()->SetPosition({-2.5f, 1.7f, 9});
    TextMeshLabel* sign = fixed->AddComponent<TextMeshLabel>();
    sign->text = "PARK\nHERE";
    sign->fontSize = 3;
    sign->billboard = false;
    sign->color = {1, 1, 1, 1};

    GameObject* yellow = GameObject::Find("YellowBox");
    if (yellow) {
        Outline* o = yellow->AddComponent<Outline>();
        o->outlineColor = {0.1f, 1.0f, 0.3f, 1};
        o->outlineWidth = 4;
    }

    if (auto coin = Resources::LoadAsset<Sprite>("Sprites/Coin")) {
        GameObject* sp = GameObject::Create("Coin");
        sp->transform()->SetPosition({-0.5f, 2.6f, 7});
        sp->AddComponent<SpriteRenderer>()->sprite = coin;
        sp->transform()->SetLocalScale({0.8f, 0.8f, 0.8f});
    }
}

} // namespace rendercheck
