// Registers the small scene behaviours and level-building tools (LockRotation, LookAtCamera,
// Billboard, PEDestoryTimed, CarOutlineEnable, ColliderSetter, GetNamesOfObjects, Data).
#pragma once

void RegisterBehaviourTypes();
