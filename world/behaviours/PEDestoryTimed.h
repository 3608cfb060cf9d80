// PEDestoryTimed and CarOutlineEnable: marker components that level templates carry (on
// effects and on outlined cars). They have no behaviour of their own.
#pragma once

#include "engine/core/MonoBehaviour.h"

class PEDestoryTimed : public engine::MonoBehaviour {};

class CarOutlineEnable : public engine::MonoBehaviour {};
