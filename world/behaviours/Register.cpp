/*
 * Fills the shared type registry with the level behaviours, giving each component a name string,
 * its base type and the fields and methods it exposes. Protected callbacks such as Start and
 * Update are not listed.
 */
#include "world/behaviours/Register.h"

#include "world/behaviours/Billboard.h"
#include "world/behaviours/ColliderSetter.h"
#include "world/behaviours/GetNamesOfObjects.h"
#include "world/behaviours/LockRotation.h"
#include "world/behaviours/LookAtCamera.h"
#include "world/behaviours/PEDestoryTimed.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

using namespace engine;

void RegisterBehaviourTypes() {
    auto& r = TypeRegistry::Instance();
    // lockPos is registered with the pose, beside SetStartPos, which sets all three fields.
    r.Component<LockRotation, MonoBehaviour>("LockRotation")
        .CC_FIELD(LockRotation, startRotation)
        .CC_FIELD(LockRotation, startPos)
        .CC_FIELD(LockRotation, lockPos)
        .Method("SetStartPos", &LockRotation::SetStartPos);
    r.Component<LookAtCamera, MonoBehaviour>("LookAtCamera").CC_FIELD(LookAtCamera, camera);
    r.Component<Billboard, MonoBehaviour>("Billboard").CC_FIELD(Billboard, _cam);
    // The two marker types have no fields or methods to list.
    r.Component<PEDestoryTimed, MonoBehaviour>("PEDestoryTimed");
    r.Component<CarOutlineEnable, MonoBehaviour>("CarOutlineEnable");
    r.Component<ColliderSetter, MonoBehaviour>("ColliderSetter")
        .CC_FIELD(ColliderSetter, boxColliders)
        .Method("SetCollider", &ColliderSetter::SetCollider);
    // Data is a plain struct and goes in as a Record; GetNamesOfObjects below holds a vector of
    // it.
    r.Record<Data>("Data").CC_FIELD(Data, name).CC_FIELD(Data, position).CC_FIELD(Data, rotaion);
    r.Component<GetNamesOfObjects, MonoBehaviour>("GetNamesOfObjects")
        .CC_FIELD(GetNamesOfObjects, env)
        .CC_FIELD(GetNamesOfObjects, data)
        .Method("GetData", &GetNamesOfObjects::GetData)
        .Method("SetData", &GetNamesOfObjects::SetData)
        .Method("SetName", &GetNamesOfObjects::SetName);
}
