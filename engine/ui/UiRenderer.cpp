/*
 * Collects UI meshes into one vertex and index list and draws that list with OpenGL. Append merges
 * neighbouring meshes that share a texture, and Draw uploads the list and issues one call per
 * batch in the order they were appended. The GL objects are made on the first Draw and tied to a
 * context generation, so a replaced context leads to new ones. Draw needs a current context and
 * puts back the bindings and switches it saved.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/render/GLState.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>

#include <cmath>

namespace engine {

namespace {

// Positions arrive in pixels from the lower left and are mapped to -1..1: on a screen 800 wide, x
// = 200 becomes -0.5. The three locations must match the attribute setup in EnsureObjects.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// The upload layout, with the colour packed into four bytes; the attribute pointers take their
// offsets and stride from it.
struct GpuVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

uint8_t ToByte(float c) {
    // Clamped first, because a value outside 0..1 would wrap when narrowed to a byte. Then 0.5
    // gives 127.5, which rounds to 128.
    c = c < 0.0f ? 0.0f : (c > 1.0f ? 1.0f : c);
    return uint8_t(std::lround(c * 255.0f));
}

} // namespace

void UiDrawList::Append(const UiMesh& mesh) {
    if (mesh.indices.empty()) return;
    Texture* tex = mesh.texture ? mesh.texture.get() : Texture::White().get();
    // Batches hold raw pointers, so the list keeps a shared reference to keep the mesh's texture
    // alive until drawing.
    if (mesh.texture) textures.push_back(mesh.texture);
    // Taken before the vertices are added: a mesh's indices count from 0, so a quad appended after
    // 4 vertices has its 0..3 shifted to 4..7.
    auto base = uint32_t(vertices.size());
    vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    auto first = uint32_t(indices.size());
    for (uint32_t i : mesh.indices)
        indices.push_back(base + i);
    // Only the last batch may grow, since later meshes paint over earlier ones. Textures A, B, A
    // give three batches; joining the two A's would change what lies on top.
    if (!batches.empty() && batches.back().texture == tex)
        batches.back().indexCount += uint32_t(mesh.indices.size());
    else
        batches.push_back({tex, first, uint32_t(mesh.indices.size())});
}

UiRenderer::~UiRenderer() {
    Release();
}

void UiRenderer::Release() {
    // GL names mean something only in the context that made them. After a context change the same
    // numbers could belong to other objects, so they are forgotten, not deleted.
    if (gl::ContextLive() && _generation == gl::ContextGeneration()) {
        if (_program) glDeleteProgram(_program);
        if (_vbo) glDeleteBuffers(1, &_vbo);
        if (_ebo) glDeleteBuffers(1, &_ebo);
        if (_vao) glDeleteVertexArrays(1, &_vao);
    }
    _program = _vao = _vbo = _ebo = 0;
    // Lets the next Draw try the shaders again after a failure.
    _failed = false;
}

bool UiRenderer::EnsureObjects() {
    if (_generation != gl::ContextGeneration()) {
        // Objects of a context that is gone: forget them, make new ones.
        _program = _vao = _vbo = _ebo = 0;
        _failed = false;
        _generation = gl::ContextGeneration();
    }
    if (_program) return true;
    // A failed link is remembered, so the error is logged once per context and not on every frame.
    if (_failed) return false;
    std::string error;
    GLuint p = gl::LinkProgram(kVertexShader, kFragmentShader, &error);
    if (!p) {
        Debug::LogError("UI: " + error);
        _failed = true;
        return false;
    }
    _program = p;
    _uScreen = glGetUniformLocation(p, "uScreen");
    _uTexture = glGetUniformLocation(p, "uTexture");
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ebo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The vertex array object records this index buffer binding, and each attribute pointer below
    // captures the vertex buffer bound at that moment, so both are bound before the pointers are
    // set.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<void*>(offsetof(GpuVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<void*>(offsetof(GpuVertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                          reinterpret_cast<void*>(offsetof(GpuVertex, r)));
    glBindVertexArray(0);
    return true;
}

void UiRenderer::Draw(const UiDrawList& list, int width, int height) {
    // An empty size would also make the vertex shader divide by zero.
    if (list.indices.empty() || width <= 0 || height <= 0 || !gl::ContextLive()) return;
    if (!EnsureObjects()) return;

    std::vector<GpuVertex> gpu(list.vertices.size());
    for (size_t i = 0; i < gpu.size(); ++i) {
        const UiVertex& v = list.vertices[i];
        gpu[i] = {v.position.x,      v.position.y,      v.uv.x,           v.uv.y, ToByte(v.color.r),
                  ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
    }

    // Save what the 3D renderer may rely on.
    GLint prevProgram = 0, prevVao = 0, prevTexture = 0, prevActive = 0, prevViewport[4];
    glGetIntegerv(GL_CURRENT_PROGRAM, &prevProgram);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &prevVao);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &prevActive);
    // The 2D texture binding belongs to the active unit, so the caller's unit is read first and
    // unit 0 selected before its binding is read.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &prevTexture);
    glGetIntegerv(GL_VIEWPORT, prevViewport);
    GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
              blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);

    // Making (or refreshing) a GL texture binds it, so this comes after saving the binding.
    std::vector<GLuint> names(list.batches.size());
    for (size_t i = 0; i < list.batches.size(); ++i)
        names[i] = list.batches[i].texture->GetNativeHandle();

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Colour blends by source alpha, while alpha itself accumulates coverage: half-transparent
    // over opaque gives 0.5 + 1 * 0.5 = 1, where a source factor of alpha would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program);
    glUniform2f(_uScreen, float(width), float(height));
    glUniform1i(_uTexture, 0);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(gpu.size() * sizeof(GpuVertex)), gpu.data(), GL_STREAM_DRAW);
    // Done with _vao bound, because the index buffer binding is stored in whichever vertex array
    // is current.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    for (size_t i = 0; i < list.batches.size(); ++i) {
        const UiBatch& b = list.batches[i];
        glBindTexture(GL_TEXTURE_2D, names[i]);
        // The last argument is a byte offset into the index buffer: a batch starting at index 6
        // begins at byte 24.
        glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(b.firstIndex) * sizeof(uint32_t)));
    }

    glBindVertexArray(GLuint(prevVao));
    glUseProgram(GLuint(prevProgram));
    // Restored while unit 0 is still active; switching units first would put the texture on the
    // wrong one.
    glBindTexture(GL_TEXTURE_2D, GLuint(prevTexture));
    glActiveTexture(GLenum(prevActive));
    glViewport(prevViewport[0], prevViewport[1], prevViewport[2], prevViewport[3]);
    glDepthMask(depthMask);
    // Depth test, culling and scissor were switched off above, so they only ever need switching
    // back on; blending was switched on, so it is the reverse.
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

} // namespace engine
