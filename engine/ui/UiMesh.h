// UiMesh: the triangles one graphic draws, in its RectTransform's local space (relative to
// the pivot), with one texture. The UI system moves them to screen space and batches them.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/UiDrawList.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture;

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    /// Sampled by every triangle; nullptr draws white.
    std::shared_ptr<Texture> texture;

    void Clear() {
        vertices.clear();
        indices.clear();
        texture.reset();
    }
    /// A rectangle with texture coordinates uvMin (at its lower left) to uvMax.
    void AddQuad(const Rect& r, Vector2 uvMin, Vector2 uvMax, Color c) {
        auto base = uint32_t(vertices.size());
        vertices.push_back({{r.xMin(), r.yMin()}, {uvMin.x, uvMin.y}, c});
        vertices.push_back({{r.xMin(), r.yMax()}, {uvMin.x, uvMax.y}, c});
        vertices.push_back({{r.xMax(), r.yMax()}, {uvMax.x, uvMax.y}, c});
        vertices.push_back({{r.xMax(), r.yMin()}, {uvMax.x, uvMin.y}, c});
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    }
    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
        auto base = uint32_t(vertices.size());
        vertices.insert(vertices.end(), {a, b, c});
        indices.insert(indices.end(), {base, base + 1, base + 2});
    }
    /// Area covered by the triangles (for tests and checks).
    float Area() const {
        float sum = 0.0f;
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            Vector2 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position,
                    c = vertices[indices[i + 2]].position;
            float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            sum += (cross < 0 ? -cross : cross) * 0.5f;
        }
        return sum;
    }
};

/// What a graphic needs to know to build its mesh.
struct UiMeshContext {
    /// The graphic's colour with tint and canvas-group alpha applied.
    Color color = Color::white();
    /// Screen pixels per local unit (the canvas scale), for text atlas resolution.
    float pixelScale = 1.0f;
    /// The canvas's reference pixels per unit (sliced borders).
    float referencePixelsPerUnit = 100.0f;
};

} // namespace engine
