/*
 * Records the local pose in SetStartPos and writes it back in each Update for as long as lockPos
 * is set.
 */
#include "world/behaviours/LockRotation.h"

#include "engine/core/Transform.h"

using namespace engine;

void LockRotation::SetStartPos() {
    startRotation = transform()->localEulerAngles();
    startPos = transform()->localPosition();
    lockPos = true;
}

void LockRotation::Update() {
    if (!lockPos) return;
    transform()->SetLocalEulerAngles(startRotation);
    transform()->SetLocalPosition(startPos);
}
