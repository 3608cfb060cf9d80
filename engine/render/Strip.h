// Camera-facing strips through points, shared by LineRenderer and TrailRenderer. Internal.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

class DrawContext;
class Texture;
struct DrawItem;

struct StripPoint {
    Vector3 position;
    float width;
    Color color;
    float u;
};

/// Adds the strip as one dynamic draw; returns false when nothing was added (fewer than two
/// points, or out of view).
bool AddStrip(DrawContext& ctx, const std::vector<StripPoint>& points, bool loop, Texture* texture,
              int sortingOrder);

} // namespace engine
