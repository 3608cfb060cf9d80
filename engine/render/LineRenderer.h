// LineRenderer: a strip through a list of points, turned to face the camera, with a width
// and colour that run from the start to the end. Unlit; alpha-blended when a colour is
// translucent.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

namespace engine {

class LineRenderer : public Renderer {
public:
    /// Points in world space, or in the object's space when useWorldSpace is off.
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    /// Joins the last point back to the first.
    bool loop = false;
    /// World units.
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    /// Optional texture along the line (u runs 0..1 from start to end).
    std::shared_ptr<Texture> texture;

    int positionCount() const { return int(positions.size()); }
    /// Resizes the point list (new points at the origin).
    void SetPositionCount(int count);
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points) { positions = points; }
    /// Sets both ends' width, as a single width field would.
    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(Color c) { startColor = endColor = c; }

    void Collect(DrawContext& ctx) override;
};

} // namespace engine
