// VehicleDropArea: marks the place where the crane may set a lifted vehicle down.
#pragma once

#include "engine/core/MonoBehaviour.h"

class VehicleDropArea : public engine::MonoBehaviour {};
