// UiDrawList: the frame's UI geometry in screen pixels (origin bottom left), as the UI system
// builds it and a render back end draws it over the frame: triangles with a colour per vertex,
// in runs that share a texture, alpha blended, no depth.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture;

struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

/// A run of indices drawn with one texture.
struct UiBatch {
    Texture* texture = nullptr;
    uint32_t firstIndex = 0, indexCount = 0;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;
    /// Keeps the textures alive until drawn.
    std::vector<std::shared_ptr<Texture>> textures;

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
        textures.clear();
    }
    /// Appends triangles (indices into vertices) sampling texture (nullptr: white).
    void Append(const std::vector<UiVertex>& meshVertices, const std::vector<uint32_t>& meshIndices,
                const std::shared_ptr<Texture>& texture);
};

} // namespace engine
