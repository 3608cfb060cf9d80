// PositionDirection: which local axis of the guide line's end point carries the steering
// offset.
#pragma once

#include "engine/core/EnumNames.h"

CC_ENUM(PositionDirection, X, Y, Z);
