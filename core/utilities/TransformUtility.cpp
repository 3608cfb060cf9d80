/*
 * Edits a transform's position, rotation or scale through three small helpers that take the
 * engine's accessors as member pointers. SetComponent reads the vector, replaces one axis and
 * writes it back; SetOnly starts from a fresh vector, so the other axes are lost; SetWhole writes
 * a given vector. The public operations mostly just pick the accessors and an axis (0 for x, 1 for
 * y, 2 for z), and the null check sits in the helpers.
 */
#include "core/utilities/TransformUtility.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using engine::Transform;
using engine::Vector3;

namespace {

// Each accessor pair reads the whole vector, changes one component and writes it back once.
using Get = Vector3 (Transform::*)() const;
using Set = void (Transform::*)(Vector3);

// get and set must name the same property in the same space; pairing a local getter with a global
// setter would compile, yet move the other two axes. For example, axis 1 and value 5 turn (1, 2,
// 3) into (1, 5, 3).
void SetComponent(Transform* t, Get get, Set set, int axis, float value) {
    if (!t) return;
    Vector3 v = (t->*get)();
    v[axis] = value;
    (t->*set)(v);
}

// Takes no getter, because the old value is not needed: axis 1 and value 5 give (0, 5, 0) whatever
// the transform held before.
void SetOnly(Transform* t, Set set, int axis, float value) {
    if (!t) return;
    // Relies on a default-constructed Vector3 being zero.
    Vector3 v;
    v[axis] = value;
    (t->*set)(v);
}

// Serves the resets and SetScale, where the caller supplies all three axes.
void SetWhole(Transform* t, Set set, Vector3 v) {
    if (t) (t->*set)(v);
}

} // namespace

// Acts on the whole game object, not just the transform.
void TransformUtility::SetActive(Transform* Target, bool Toggle) {
    if (Target) Target->gameObject()->SetActive(Toggle);
}

void TransformUtility::ResetGlobalPos(Transform* Target) {
    SetWhole(Target, &Transform::SetPosition, Vector3::zero());
}

// Does nothing when either transform is null. A target at (1, 5, 2) and a targetPos at (7, 0, 9)
// give (7, 5, 9), so the target keeps its height.
void TransformUtility::SetGlobalPosXZ(Transform* target, Transform* targetPos) {
    if (!target || !targetPos) return;
    Vector3 to = targetPos->position();
    target->SetPosition({to.x, target->position().y, to.z});
}

void TransformUtility::SetGlobalPosX(Transform* Target, float PosX) {
    SetComponent(Target, &Transform::position, &Transform::SetPosition, 0, PosX);
}
void TransformUtility::SetGlobalPosY(Transform* Target, float PosY) {
    SetComponent(Target, &Transform::position, &Transform::SetPosition, 1, PosY);
}
void TransformUtility::SetGlobalPosZ(Transform* Target, float PosZ) {
    SetComponent(Target, &Transform::position, &Transform::SetPosition, 2, PosZ);
}

// Puts the object at its parent's origin, which is the scene origin only when no parent offsets
// it.
void TransformUtility::ResetLocalPos(Transform* Target) {
    SetWhole(Target, &Transform::SetLocalPosition, Vector3::zero());
}

void TransformUtility::SetLocalPosX(Transform* Target, float PosX) {
    SetComponent(Target, &Transform::localPosition, &Transform::SetLocalPosition, 0, PosX);
}
void TransformUtility::SetLocalPosY(Transform* Target, float PosY) {
    SetComponent(Target, &Transform::localPosition, &Transform::SetLocalPosition, 1, PosY);
}
void TransformUtility::SetLocalPosZ(Transform* Target, float PosZ) {
    SetComponent(Target, &Transform::localPosition, &Transform::SetLocalPosition, 2, PosZ);
}
// Unlike SetLocalPosX, this also sets local y and z to 0.
void TransformUtility::SetOnlyLocalPosX(Transform* Target, float PosX) {
    SetOnly(Target, &Transform::SetLocalPosition, 0, PosX);
}
void TransformUtility::SetOnlyLocalPosY(Transform* Target, float PosY) {
    SetOnly(Target, &Transform::SetLocalPosition, 1, PosY);
}
void TransformUtility::SetOnlyLocalPosZ(Transform* Target, float PosZ) {
    SetOnly(Target, &Transform::SetLocalPosition, 2, PosZ);
}

// The other two angles are written back as they were read, normalised to 0..360, so a y set
// earlier as -90 is written back as 270.
void TransformUtility::SetGlobalEulerX(Transform* Target, float RotX) {
    SetComponent(Target, &Transform::eulerAngles, &Transform::SetEulerAngles, 0, RotX);
}
void TransformUtility::SetGlobalEulerY(Transform* Target, float RotY) {
    SetComponent(Target, &Transform::eulerAngles, &Transform::SetEulerAngles, 1, RotY);
}
void TransformUtility::SetGlobalEulerZ(Transform* Target, float RotZ) {
    SetComponent(Target, &Transform::eulerAngles, &Transform::SetEulerAngles, 2, RotZ);
}
// Drops any turn about the other two axes, so the result does not depend on the angles read back.
void TransformUtility::SetOnlyGlobalEulerX(Transform* Target, float RotX) {
    SetOnly(Target, &Transform::SetEulerAngles, 0, RotX);
}
void TransformUtility::SetOnlyGlobalEulerY(Transform* Target, float RotY) {
    SetOnly(Target, &Transform::SetEulerAngles, 1, RotY);
}
void TransformUtility::SetOnlyGlobalEulerZ(Transform* Target, float RotZ) {
    SetOnly(Target, &Transform::SetEulerAngles, 2, RotZ);
}

// Clears only the rotation relative to the parent; a rotated parent still turns the object.
void TransformUtility::ResetLocalRot(Transform* Target) {
    SetWhole(Target, &Transform::SetLocalEulerAngles, Vector3::zero());
}

void TransformUtility::SetLocalEulerX(Transform* Target, float RotX) {
    SetComponent(Target, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, 0, RotX);
}
void TransformUtility::SetLocalEulerY(Transform* Target, float RotY) {
    SetComponent(Target, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, 1, RotY);
}
void TransformUtility::SetLocalEulerZ(Transform* Target, float RotZ) {
    SetComponent(Target, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, 2, RotZ);
}
// Local counterpart of SetOnlyGlobalEulerX: the other two local angles become 0.
void TransformUtility::SetOnlyLocalEulerX(Transform* Target, float RotX) {
    SetOnly(Target, &Transform::SetLocalEulerAngles, 0, RotX);
}
void TransformUtility::SetOnlyLocalEulerY(Transform* Target, float RotY) {
    SetOnly(Target, &Transform::SetLocalEulerAngles, 1, RotY);
}
void TransformUtility::SetOnlyLocalEulerZ(Transform* Target, float RotZ) {
    SetOnly(Target, &Transform::SetLocalEulerAngles, 2, RotZ);
}

// The neutral scale is one, not zero as in the position and rotation resets.
void TransformUtility::ResetScale(Transform* Target) {
    SetWhole(Target, &Transform::SetLocalScale, Vector3::one());
}

// Replaces all three axes: an omitted argument means 1, not the current value, so SetScale(t, 2)
// gives (2, 1, 1). Use the single-axis setters below to keep the others.
void TransformUtility::SetScale(Transform* Target, float X, float Y, float Z) {
    SetWhole(Target, &Transform::SetLocalScale, {X, Y, Z});
}

// Changes one axis and keeps the other two, so a uniformly scaled object becomes stretched: (2, 2,
// 2) with ScaleX 3 gives (3, 2, 2).
void TransformUtility::SetLocalScaleX(Transform* Target, float ScaleX) {
    SetComponent(Target, &Transform::localScale, &Transform::SetLocalScale, 0, ScaleX);
}
void TransformUtility::SetLocalScaleY(Transform* Target, float ScaleY) {
    SetComponent(Target, &Transform::localScale, &Transform::SetLocalScale, 1, ScaleY);
}
void TransformUtility::SetLocalScaleZ(Transform* Target, float ScaleZ) {
    SetComponent(Target, &Transform::localScale, &Transform::SetLocalScale, 2, ScaleZ);
}
