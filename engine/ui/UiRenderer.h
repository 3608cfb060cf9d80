// UiRenderer: draws the UI's triangles over the current frame with OpenGL 3.3 (one shader:
// texture × vertex colour, alpha blended, no depth), batching runs of triangles that share a
// texture. GL stays inside the .cpp. Internal to engine/ui.
#pragma once

#include "engine/ui/UiMesh.h"

#include <cstdint>
#include <vector>

namespace engine {

class Texture;

/// A run of indices drawn with one texture.
struct UiBatch {
    Texture* texture = nullptr;
    uint32_t firstIndex = 0, indexCount = 0;
};

/// The frame's UI geometry in screen pixels.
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
    /// Appends a graphic's mesh, already moved to screen space.
    void Append(const UiMesh& mesh);
};

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Draws over the bound framebuffer of a width × height pixel viewport. Does nothing
    /// without a live GL context. Restores the GL state it changes.
    void Draw(const UiDrawList& list, int width, int height);
    /// Frees the GL objects (while their context is live).
    void Release();

private:
    bool EnsureObjects();
    unsigned int _program = 0, _vao = 0, _vbo = 0, _ebo = 0;
    int _uScreen = -1, _uTexture = -1;
    unsigned int _generation = 0;
    bool _failed = false;
};

} // namespace engine
