#include "vehicles/dashboard/GearIndication.h"

#include "game/events/InGameEventsManager.h"

#include "engine/core/GameObject.h"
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
}

void GearIndication::Start() {
    FindRenderers();
    if (d) d->SetActive(true);
    if (r) r->SetActive(true);
    if (dRender) dRender->color = kLit;
}

void GearIndication::OnEnable() {
    InGameEventsManager::GearIndication += {this, &GearIndication::SetGearIndication};
}

void GearIndication::OnDisable() {
    InGameEventsManager::GearIndication -= {this, &GearIndication::SetGearIndication};
}

void GearIndication::SetGearIndication(bool forward) {
    FindRenderers();
    if (dRender) dRender->color = forward ? kLit : kOff;
    if (rRender) rRender->color = forward ? kOff : kReverseLit;
}
