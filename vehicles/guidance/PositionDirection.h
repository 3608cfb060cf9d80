// PositionDirection: which local axis of the guide line's end point carries the steering
// offset.
#pragma once

enum class PositionDirection { X = 0, Y = 1, Z = 2 };
