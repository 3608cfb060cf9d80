/*
 * Paints the two lamps from the gear event, handling sprite lamps by tint and model lamps by
 * material. FindRenderers fills in whatever is not yet found, and both Start and the event handler
 * call it before painting. Each model lamp's original material is saved when its renderer is
 * found, and every later repaint starts from that copy.
 */
#include "vehicles/dashboard/GearIndication.h"

#include "game/events/InGameEventsManager.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {
const Color kLit = Color(0, 1, 0, 1);
const Color kReverseLit = Color(1, 0, 0, 1);
const Color kOff = Color(1, 1, 1, 1);
} // namespace

void GearIndication::FindRenderers() {
    if (!dRender && d) dRender = d->GetComponent<SpriteRenderer>();
    if (!rRender && r) rRender = r->GetComponent<SpriteRenderer>();
    FindMeshLamp(d.get(), _dMesh);
    FindMeshLamp(r.get(), _rMesh);
}

// Saves the material once. The early return matters: a second save could take an already dimmed
// material as the lit one.
void GearIndication::FindMeshLamp(GameObject* lamp, MeshLamp& out) {
    if (out.renderer || !lamp) return;
    if (MeshRenderer* mr = lamp->GetComponent<MeshRenderer>()) {
        out.renderer = mr;
        out.lit = mr->material;
    }
}

void GearIndication::Light(MeshLamp& lamp, bool on) {
    if (!lamp.renderer) return;
    Material& m = lamp.renderer->material;
    // Restoring the saved material first keeps the dimming from piling up: a channel of 0.8 goes
    // to 0.24 each time, never on to 0.072.
    m = lamp.lit;
    if (!on) {
        m.color = Color(lamp.lit.color.r * 0.3f, lamp.lit.color.g * 0.3f, lamp.lit.color.b * 0.3f,
                        lamp.lit.color.a);
        m.emission = Color::black();
    }
}

// Shows the forward state until the first gear event arrives.
void GearIndication::Start() {
    FindRenderers();
    if (d) d->SetActive(true);
    if (r) r->SetActive(true);
    if (dRender) dRender->color = kLit;
    Light(_dMesh, true);
    Light(_rMesh, false);
}

void GearIndication::OnEnable() {
    InGameEventsManager::GearIndication += {this, &GearIndication::SetGearIndication};
}

void GearIndication::OnDisable() {
    InGameEventsManager::GearIndication -= {this, &GearIndication::SetGearIndication};
}

void GearIndication::SetGearIndication(bool forward) {
    // The subscription is made in OnEnable, so an event can come before Start has looked up the
    // renderers.
    FindRenderers();
    if (dRender) dRender->color = forward ? kLit : kOff;
    if (rRender) rRender->color = forward ? kOff : kReverseLit;
    Light(_dMesh, forward);
    Light(_rMesh, !forward);
}
