#include "engine/render/GLBackend.h"

#include "engine/core/Log.h"
#include "engine/render/GLShaders.h"
#include "engine/render/GLState.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <cmath>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>

namespace engine {

namespace gl {
void SetVertexLayout() {
    const GLsizei stride = sizeof(RenderVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(RenderVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(RenderVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(RenderVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(RenderVertex, color)));
}

static GLuint Compile(GLenum type, const char* src, std::string* error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string("shader compile error: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

unsigned int LinkProgram(const char* vs, const char* fs, std::string* error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string("shader link error: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

} // namespace gl

namespace {

// The 3×3 matrix that carries normals: the inverse transpose of the model's upper 3×3.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
    Matrix4x4 n = model.inverse().transpose();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            out[c * 3 + r] = n(r, c);
}

// One instance as the surface shader's std140 block lays it out.
struct InstanceData {
    float model[16];
    float normal[3][4];
    float color[4];
    float emission[4];
    float uvScaleOffset[4];
};
static_assert(sizeof(InstanceData) == 160, "std140 layout of Instance");

void FillInstance(InstanceData& o, const DrawItem& d) {
    std::copy(d.model.m, d.model.m + 16, o.model);
    float nm[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (d.mesh) NormalMatrix(d.model, nm);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r)
            o.normal[c][r] = nm[c * 3 + r];
        o.normal[c][3] = 0.0f;
    }
    // The spare slot of the first column: whether the sun's shadows darken it.
    o.normal[0][3] = d.receiveShadows ? 1.0f : 0.0f;
    o.color[0] = d.color.r, o.color[1] = d.color.g, o.color[2] = d.color.b, o.color[3] = d.color.a;
    o.emission[0] = d.emission.r, o.emission[1] = d.emission.g, o.emission[2] = d.emission.b;
    o.emission[3] = d.smoothness;
    o.uvScaleOffset[0] = d.uvScaleOffset.x, o.uvScaleOffset[1] = d.uvScaleOffset.y;
    o.uvScaleOffset[2] = d.uvScaleOffset.z, o.uvScaleOffset[3] = d.uvScaleOffset.w;
}

// Bits of a surface shader variant: lit, textured, fog mode (2 bits), light count (3 bits),
// shadows (lit only), skinned.
int SurfaceKey(bool lit, bool textured, int fog, int lights, bool shadows, bool skinned = false) {
    return (lit ? 1 : 0) | (textured ? 2 : 0) | ((fog & 3) << 2) | ((lights & 7) << 4) |
           (lit && shadows ? 128 : 0) | (skinned ? 256 : 0);
}

// Depth bias of the shadow comparison, in metres along the sun's rays (on top of the
// normal offset and the slope-scaled offset of the casters' depth).
constexpr float kShadowDepthBias = 0.03f;
// How far out along its normal a receiver looks up the map, in shadow map texels.
constexpr float kShadowNormalOffsetTexels = 1.5f;

} // namespace

// ---- GPU copies of meshes and textures ----

namespace {

/// A texture's GL name, made in the context whose life it holds.
struct GLTexture final : GpuResource {
    std::shared_ptr<GLContextLife> context;
    GLuint name = 0;
    unsigned int version = 0;
    FilterMode filter = FilterMode::Bilinear;
    TextureWrapMode wrap = TextureWrapMode::Clamp;
    ~GLTexture() override {
        if (name && context->live) glDeleteTextures(1, &name);
    }
};

/// A mesh's vertex array and buffers.
struct GLMesh final : GpuResource {
    std::shared_ptr<GLContextLife> context;
    GLuint vao = 0, vbo = 0, ebo = 0;
    /// Joint indices and weights of a skinned mesh (attributes 4 and 5); 0 for rigid meshes.
    GLuint skinVbo = 0;
    unsigned int version = 0;
    ~GLMesh() override {
        if (vao && context->live) {
            glDeleteVertexArrays(1, &vao);
            glDeleteBuffers(1, &vbo);
            glDeleteBuffers(1, &ebo);
            if (skinVbo) glDeleteBuffers(1, &skinVbo);
        }
    }
};

/// The resource's copy when it belongs to this context; nullptr for none or another's (a lost
/// context's names are never passed to a new one).
template <class G> G* CopyIn(GpuResource* r, const std::shared_ptr<GLContextLife>& context) {
    auto* g = dynamic_cast<G*>(r);
    return g && g->context == context ? g : nullptr;
}

/// The texture's GL name, made or refreshed now and left bound to GL_TEXTURE_2D of the active
/// texture unit.
GLuint TextureName(Texture& t, const std::shared_ptr<GLContextLife>& context) {
    GLTexture* g = CopyIn<GLTexture>(t.gpu.get(), context);
    bool fresh = false;
    if (!g) {
        auto made = std::make_unique<GLTexture>();
        made->context = context;
        glGenTextures(1, &made->name);
        g = made.get();
        t.gpu = std::move(made);
        fresh = true;
    }
    glBindTexture(GL_TEXTURE_2D, g->name);
    if (fresh || g->version != t.version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, std::max(t.width(), 1), std::max(t.height(), 1), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, t.pixels().empty() ? nullptr : t.pixels().data());
        g->version = t.version();
        fresh = true;
    }
    if (fresh || g->filter != t.filterMode || g->wrap != t.wrapMode) {
        GLint filter = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        GLint wrap = t.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        g->filter = t.filterMode;
        g->wrap = t.wrapMode;
    }
    return g->name;
}

/// Binds the mesh's vertex array (making or refreshing its buffers) and returns its index count.
int BindMesh(Mesh& m, const std::shared_ptr<GLContextLife>& context) {
    GLMesh* g = CopyIn<GLMesh>(m.gpu.get(), context);
    if (!g) {
        auto made = std::make_unique<GLMesh>();
        made->context = context;
        glGenVertexArrays(1, &made->vao);
        glGenBuffers(1, &made->vbo);
        glGenBuffers(1, &made->ebo);
        glBindVertexArray(made->vao);
        glBindBuffer(GL_ARRAY_BUFFER, made->vbo);
        gl::SetVertexLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, made->ebo);
        g = made.get();
        m.gpu = std::move(made);
    } else {
        glBindVertexArray(g->vao);
    }
    if (g->version != m.version()) {
        std::vector<RenderVertex> data(m.vertices.size());
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            data[i].position = m.vertices[i];
            data[i].normal = i < m.normals.size() ? m.normals[i] : Vector3::up();
            data[i].uv = i < m.uv.size() ? m.uv[i] : Vector2::zero();
            data[i].color = i < m.colors.size() ? PackColor(m.colors[i]) : 0xFFFFFFFFu;
        }
        glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(RenderVertex)), data.data(),
                     GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.triangles.size() * sizeof(uint32_t)),
                     m.triangles.data(), GL_STATIC_DRAW);
        if (m.skinned() && m.boneIndices.size() == m.vertices.size()) {
            // Interleaved per vertex: four joint indices, then four weights.
            std::vector<Vector4> skin;
            skin.reserve(m.vertices.size() * 2);
            for (size_t i = 0; i < m.vertices.size(); ++i) {
                skin.push_back(m.boneIndices[i]);
                skin.push_back(m.boneWeights[i]);
            }
            if (!g->skinVbo) glGenBuffers(1, &g->skinVbo);
            glBindBuffer(GL_ARRAY_BUFFER, g->skinVbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(skin.size() * sizeof(Vector4)), skin.data(),
                         GL_STATIC_DRAW);
            const GLsizei stride = GLsizei(2 * sizeof(Vector4));
            glEnableVertexAttribArray(4);
            glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
            glEnableVertexAttribArray(5);
            glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(Vector4)));
        }
        g->version = m.version();
    }
    return int(m.triangles.size());
}

// ---- the UI's shader: texture × vertex colour ----

const char* kUiVertex = R"(#version 330 core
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

const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Plain colour (images without a sprite, panels, fades): the same without the texture.
const char* kUiSolidFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// (Re)allocates a colour and depth-stencil target of w × h with `samples` samples (0: not
// multisampled), making its names on first use, and leaves its frame buffer bound; returns
// the frame buffer's status.
GLenum StoreColorDepthTarget(GLuint& fbo, GLuint& color, GLuint& depth, int w, int h, int samples) {
    if (!fbo) {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &color);
        glGenRenderbuffers(1, &depth);
    }
    for (auto [rb, format] :
         {std::pair{color, GLenum(GL_RGBA8)}, std::pair{depth, GLenum(GL_DEPTH24_STENCIL8)}}) {
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (samples > 0)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER);
}

struct UiGpuVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

uint8_t ToByte(float c) {
    c = c < 0.0f ? 0.0f : (c > 1.0f ? 1.0f : c);
    return uint8_t(std::lround(c * 255.0f));
}

} // namespace

struct GLBackend::Impl {
    Window& window;
    GLuint sky = 0, outline = 0;
    // The surface shader, one program per variant (lit, textured, fog mode, light count),
    // compiled on first use.
    struct Surface {
        GLuint program = 0;
        GLint viewProj = -1, texture = -1, ambient = -1, sunDir = -1, sunColor = -1, lightPos = -1,
              lightColor = -1, lightSpot = -1, camPos = -1, fog = -1, fogColor = -1, shadowMatrix = -1,
              shadowNormalOffset = -1, shadowMap = -1, shadowParams = -1, joints = -1;
        /// The camera pass whose per-camera uniforms the program holds.
        long pass = -1;
    };
    std::map<int, Surface> surfaces;
    long passSerial = 0;
    // Per-instance values of the frame's surface draws, uploaded once per camera.
    GLuint instanceUbo = 0;
    GLint uboAlignment = 256;
    std::vector<uint8_t> instanceData;
    struct {
        GLint invViewProj, camPos, sky, horizon, ground;
    } ky{};
    struct {
        GLint model, viewProj, normal, width, viewport, color;
    } ou{};
    GLuint emptyVao = 0, dynVao = 0, dynVbo = 0, dynEbo = 0;
    // The frame: drawn into the multisampled buffers when anti-aliasing is on (resolved
    // into fbo before it is read or shown), else into fbo directly.
    GLuint fbo = 0, colorRb = 0, depthRb = 0;
    GLuint msFbo = 0, msColorRb = 0, msDepthRb = 0;
    int fbWidth = 0, fbHeight = 0;
    int samples = 0;
    // The 3D scene at a reduced render scale: its own colour and depth buffers (never
    // multisampled: the softer picture needs no smoothing, and hardware that needs the
    // smaller scene cannot afford the samples), stretched over fbo at EndScene. The UI is then
    // drawn into fbo at the full size.
    GLuint sceneFbo = 0, sceneColorRb = 0, sceneDepthRb = 0;
    int sceneWidth = 0, sceneHeight = 0;
    bool sceneFailed = false;
    /// This frame's scene goes to sceneFbo, and the frame's drawing has not reached EndScene.
    bool sceneScaled = false, inScene = false;
    /// Mesa's CPU rasterisers (llvmpipe, softpipe): automatic anti-aliasing is off there.
    bool software = false;
    /// The sample count last asked for (-1: none yet), and whether fbo holds the last drawing.
    int wantedSamples = -1;
    bool resolved = true;
    /// FinishFrame has copied the frame to the window's framebuffer; Present only swaps.
    bool frameShown = false;
    // The sun's shadow map (a depth texture) and the program that draws casters into it.
    GLuint shadowProgram = 0, shadowFbo = 0, shadowTex = 0, shadowUbo = 0;
    GLint shadowViewProj = -1;
    int shadowSize = 0;
    bool shadowFailed = false;
    std::vector<uint8_t> casterData;
    // The UI pass: made on its first draw; failed once, it is not tried again.
    GLuint uiProgram = 0, uiVao = 0, uiVbo = 0, uiEbo = 0;
    GLint uiScreen = -1, uiTexture = -1;
    // Batches on the white texture need no texture read; opaque ones no blending either.
    GLuint uiSolidProgram = 0;
    GLint uiSolidScreen = -1;
    bool uiFailed = false;
    bool imguiStarted = false;
    // Cached state, to skip repeated calls.
    int blendState = -1, cullState = -1, depthWriteState = -1;
    GLuint boundTexture = 0;

    explicit Impl(Window& w) : window(w) {}

    Surface* GetSurface(int key, std::string* error) {
        auto it = surfaces.find(key);
        if (it != surfaces.end()) return it->second.program ? &it->second : nullptr;
        Surface& sf = surfaces[key];
        std::string defines =
            "#version 330 core\n#define LIT " + std::to_string(key & 1) + "\n#define TEXTURED " +
            std::to_string((key >> 1) & 1) + "\n#define FOG " + std::to_string((key >> 2) & 3) +
            "\n#define LIGHTS " + std::to_string((key >> 4) & 7) + "\n#define SHADOWS " +
            std::to_string((key >> 7) & 1) + "\n#define SKINNED " + std::to_string((key >> 8) & 1) +
            "\n#define MAX_JOINTS " + std::to_string(gl::kMaxJoints) + "\n";
        std::string vertex = defines + gl::kSurfaceVertex, fragment = defines + gl::kSurfaceFragment;
        std::string err;
        sf.program = gl::LinkProgram(vertex.c_str(), fragment.c_str(), &err);
        if (!sf.program) {
            Debug::LogError("Render: the surface shader (variant " + std::to_string(key) + ") fails: " + err);
            if (error) *error = err;
            return nullptr;
        }
        GLuint block = glGetUniformBlockIndex(sf.program, "Instances");
        if (block == GL_INVALID_INDEX) {
            if (error) *error = "the surface shader has no Instances block";
            glDeleteProgram(sf.program);
            sf.program = 0;
            return nullptr;
        }
        glUniformBlockBinding(sf.program, block, 0);
        auto U = [&](const char* n) { return glGetUniformLocation(sf.program, n); };
        sf.viewProj = U("uViewProj");
        sf.joints = U("uJoints");
        sf.texture = U("uTexture");
        sf.ambient = U("uAmbient");
        sf.sunDir = U("uSunDirection");
        sf.sunColor = U("uSunColor");
        sf.lightPos = U("uLightPosition");
        sf.lightColor = U("uLightColor");
        sf.lightSpot = U("uLightSpot");
        sf.camPos = U("uCameraPosition");
        sf.fog = U("uFog");
        sf.fogColor = U("uFogColor");
        sf.shadowMatrix = U("uShadowMatrix");
        sf.shadowNormalOffset = U("uShadowNormalOffset");
        sf.shadowMap = U("uShadowMap");
        sf.shadowParams = U("uShadowParams");
        return &sf;
    }

    void SetBlend(RenderMode m) {
        int s = int(m);
        if (s == blendState) return;
        blendState = s;
        if (m == RenderMode::Opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            if (m == RenderMode::Additive)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        }
    }
    void SetCull(bool on) {
        if (int(on) == cullState) return;
        cullState = on;
        if (on)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
    }
    void SetDepthWrite(bool on) {
        if (int(on) == depthWriteState) return;
        depthWriteState = on;
        glDepthMask(on ? GL_TRUE : GL_FALSE);
    }
    void BindTexture(Texture* t) {
        if (!t) t = Texture::White().get();
        GLuint name = TextureName(*t, window.contextLife()); // binds it
        boundTexture = name;
    }
    void ResetCache() {
        blendState = cullState = depthWriteState = -1;
        boundTexture = 0;
    }

    /// The framebuffer the frame is drawn into: the reduced scene's until EndScene.
    GLuint target() const {
        if (sceneScaled) return inScene ? sceneFbo : fbo;
        return samples > 1 ? msFbo : fbo;
    }

    /// The reduced scene's buffers at w × h; false (logged once, the scene then drawn at full
    /// size) when the driver refuses them.
    bool EnsureSceneTarget(int w, int h) {
        if (sceneFailed) return false;
        if (sceneFbo && w == sceneWidth && h == sceneHeight) return true;
        sceneWidth = w;
        sceneHeight = h;
        if (StoreColorDepthTarget(sceneFbo, sceneColorRb, sceneDepthRb, w, h, 0) != GL_FRAMEBUFFER_COMPLETE) {
            Debug::LogError("Render: the reduced scene's frame buffer is incomplete; drawing at full size");
            sceneFailed = true;
            while (glGetError() != GL_NO_ERROR) {
            }
            return false;
        }
        return true;
    }

    /// Stretches the reduced scene over the frame (bilinear).
    void StretchScene() {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, fbWidth, fbHeight, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
    }

    void EnsureFramebuffer(int w, int h, int wanted) {
        wanted = wanted > 1 ? wanted : 0;
        if (fbo && w == fbWidth && h == fbHeight && wanted == wantedSamples) return;
        fbWidth = w;
        fbHeight = h;
        GLenum status = StoreColorDepthTarget(fbo, colorRb, depthRb, w, h, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE)
            Debug::LogError("Render: the frame buffer is incomplete (status " + std::to_string(status) + ")");
        EnsureMultisampled(w, h, wanted);
        resolved = true;
    }

    // The multisampled copy of the frame's buffers, with as many samples as the driver
    // allows up to `wanted`; none (logged) when it offers no multisampling or refuses it.
    void EnsureMultisampled(int w, int h, int wanted) {
        int before = samples;
        bool changed = wanted != wantedSamples;
        wantedSamples = wanted;
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        int n = std::min(wanted, int(most));
        samples = 0;
        if (n > 1) {
            bool complete =
                StoreColorDepthTarget(msFbo, msColorRb, msDepthRb, w, h, n) == GL_FRAMEBUFFER_COMPLETE;
            GLint got = 0;
            glBindRenderbuffer(GL_RENDERBUFFER, msColorRb);
            glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &got);
            if (complete && got > 1) samples = int(got);
            // A refused multisampled buffer leaves no GL error behind for later checks.
            while (glGetError() != GL_NO_ERROR) {
            }
            if (!samples && changed)
                Debug::LogWarning("Render: the driver refuses " + std::to_string(n) +
                                  "x multisampling; drawing without anti-aliasing");
        }
        if (changed || samples != before) {
            if (samples > 1)
                Debug::Log("Render: " + std::to_string(samples) + "x multisampling (anti-aliasing)");
            else if (wanted > 1 && most <= 1)
                Debug::Log("Render: no anti-aliasing (the driver offers no multisampling)");
            else if (wanted <= 1)
                Debug::Log(software ? "Render: no anti-aliasing (automatic on a software rasteriser)"
                                    : "Render: no anti-aliasing");
        }
        glBindFramebuffer(GL_FRAMEBUFFER, target());
    }

    /// Copies the multisampled frame into fbo (once per change), leaving the frame's target
    /// bound for drawing.
    void Resolve() {
        if (samples <= 1 || sceneScaled || resolved) return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, fbWidth, fbHeight, 0, 0, fbWidth, fbHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, target());
        resolved = true;
    }

    // The finished frame (resolved first when multisampled) copied onto the window's back buffer.
    void BlitToWindow() {
        Resolve();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, fbWidth, fbHeight, 0, 0, window.width(), window.height(), GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }

    // The depth texture of the shadow map and its framebuffer, at size × size texels. False
    // (logged once) when the driver cannot make them: the frame is then drawn unshadowed.
    bool EnsureShadowMap(int size) {
        if (shadowFailed) return false;
        if (!shadowProgram) {
            std::string error;
            shadowProgram = gl::LinkProgram(gl::kShadowVertex, gl::kShadowFragment, &error);
            GLuint block =
                shadowProgram ? glGetUniformBlockIndex(shadowProgram, "Casters") : GL_INVALID_INDEX;
            if (block == GL_INVALID_INDEX) {
                Debug::LogError("Render: the shadow map shader fails (" + error + "); no shadows");
                shadowFailed = true;
                return false;
            }
            glUniformBlockBinding(shadowProgram, block, 1);
            shadowViewProj = glGetUniformLocation(shadowProgram, "uLightViewProj");
            glGenBuffers(1, &shadowUbo);
        }
        if (shadowTex && size == shadowSize) return true;
        if (!shadowTex) {
            glGenTextures(1, &shadowTex);
            glGenFramebuffers(1, &shadowFbo);
        }
        shadowSize = size;
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Comparisons in the sampler, bilinear between the four nearest results.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glActiveTexture(GL_TEXTURE0);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, target());
        if (!complete) {
            Debug::LogError("Render: the shadow map's frame buffer is incomplete; no shadows");
            shadowFailed = true;
            return false;
        }
        return true;
    }

    // Draws the casters' depth as the sun sees them; the frame's target is bound after.
    void DrawShadowMap(const ShadowPass& sp) {
        // Models of every run of the same mesh, each run at an offset the driver accepts.
        const size_t stride = sizeof(float) * 16, align = size_t(uboAlignment);
        const size_t blockSize = size_t(gl::kMaxInstances) * stride;
        struct Run {
            size_t first, count, offset;
        };
        std::vector<Run> runs;
        size_t bytes = 0;
        for (size_t i = 0; i < sp.casters.size();) {
            size_t n = 1;
            while (i + n < sp.casters.size() && n < size_t(gl::kMaxInstances) &&
                   sp.casters[i + n].mesh == sp.casters[i].mesh &&
                   sp.casters[i + n].twoSided == sp.casters[i].twoSided)
                ++n;
            bytes = (bytes + align - 1) / align * align;
            runs.push_back({i, n, bytes});
            bytes += n * stride;
            i += n;
        }
        casterData.assign(bytes + blockSize, 0);
        for (const Run& r : runs)
            for (size_t k = 0; k < r.count; ++k)
                std::copy_n(sp.casters[r.first + k].model.m, 16,
                            reinterpret_cast<float*>(&casterData[r.offset + k * stride]));
        glBindBuffer(GL_UNIFORM_BUFFER, shadowUbo);
        glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(casterData.size()), casterData.data(), GL_STREAM_DRAW);

        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        glDisable(GL_SCISSOR_TEST);
        SetDepthWrite(true);
        SetBlend(RenderMode::Opaque);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glClear(GL_DEPTH_BUFFER_BIT);
        // The light's view keeps the camera's winding (clockwise is front). Only the faces
        // turned away from the sun are drawn: the map then holds the far side of each
        // caster, so lit faces never compare against themselves (no acne), the shadow
        // still starts where the caster meets the ground (no gap), and the ground and the
        // roads, which face the sun and throw no shadow, cost nothing to draw.
        glFrontFace(GL_CW);
        glCullFace(GL_FRONT);
        // Slope-scaled depth offset on top: faces seen edge-on by the sun are pushed back
        // most, where a texel covers the widest range of depths.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(shadowProgram);
        glUniformMatrix4fv(shadowViewProj, 1, GL_FALSE, sp.viewProjection.m);
        for (const Run& r : runs) {
            const ShadowCaster& c = sp.casters[r.first];
            SetCull(!c.twoSided);
            glBindBufferRange(GL_UNIFORM_BUFFER, 1, shadowUbo, GLintptr(r.offset), GLsizeiptr(blockSize));
            int count = BindMesh(*c.mesh, window.contextLife());
            if (count > 0)
                glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, GLsizei(r.count));
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glCullFace(GL_BACK);
        glBindFramebuffer(GL_FRAMEBUFFER, target());
    }

    void DrawItemGeometry(const DrawItem& d, int instances = 1) {
        if (d.mesh) {
            int count = BindMesh(*d.mesh, window.contextLife());
            if (count > 0) glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, instances);
        } else if (d.indexCount > 0) {
            glBindVertexArray(dynVao);
            glDrawElementsInstanced(GL_TRIANGLES, d.indexCount, GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(size_t(d.firstIndex) * sizeof(uint32_t)),
                                    instances);
        }
    }
};

GLBackend::GLBackend(Window& window) : _impl(std::make_unique<Impl>(window)) {}

GLBackend::~GLBackend() {
    Impl& g = *_impl;
    if (!g.window.contextLife()->live) return;
    StopImGui();
    if (g.uiProgram) {
        glDeleteProgram(g.uiProgram);
        glDeleteProgram(g.uiSolidProgram);
        glDeleteVertexArrays(1, &g.uiVao);
        glDeleteBuffers(1, &g.uiVbo);
        glDeleteBuffers(1, &g.uiEbo);
    }
    for (auto& [key, s] : g.surfaces)
        glDeleteProgram(s.program);
    glDeleteProgram(g.sky);
    glDeleteProgram(g.outline);
    glDeleteVertexArrays(1, &g.emptyVao);
    glDeleteVertexArrays(1, &g.dynVao);
    glDeleteBuffers(1, &g.dynVbo);
    glDeleteBuffers(1, &g.dynEbo);
    glDeleteBuffers(1, &g.instanceUbo);
    if (g.fbo) {
        glDeleteFramebuffers(1, &g.fbo);
        glDeleteRenderbuffers(1, &g.colorRb);
        glDeleteRenderbuffers(1, &g.depthRb);
    }
    if (g.sceneFbo) {
        glDeleteFramebuffers(1, &g.sceneFbo);
        glDeleteRenderbuffers(1, &g.sceneColorRb);
        glDeleteRenderbuffers(1, &g.sceneDepthRb);
    }
    if (g.msFbo) {
        glDeleteFramebuffers(1, &g.msFbo);
        glDeleteRenderbuffers(1, &g.msColorRb);
        glDeleteRenderbuffers(1, &g.msDepthRb);
    }
    if (g.shadowProgram) glDeleteProgram(g.shadowProgram);
    if (g.shadowUbo) glDeleteBuffers(1, &g.shadowUbo);
    if (g.shadowTex) {
        glDeleteTextures(1, &g.shadowTex);
        glDeleteFramebuffers(1, &g.shadowFbo);
    }
}

bool GLBackend::Init(std::string* error) {
    Impl& g = *_impl;
    // The most common variants now, so that a broken shader shows at start-up.
    for (int key : {SurfaceKey(true, false, 0, 0, false), SurfaceKey(true, false, 0, 0, true),
                    SurfaceKey(false, true, 0, 0, false)})
        if (!g.GetSurface(key, error)) return false;
    g.sky = gl::LinkProgram(gl::kSkyVertex, gl::kSkyFragment, error);
    if (!g.sky) return false;
    g.outline = gl::LinkProgram(gl::kOutlineVertex, gl::kOutlineFragment, error);
    if (!g.outline) return false;
    auto U = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string name = renderer ? renderer : "";
    g.software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                 name.find("swrast") != std::string::npos;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &g.uboAlignment);
    if (g.uboAlignment <= 0) g.uboAlignment = 256;
    glGenBuffers(1, &g.instanceUbo);
    g.ky = {U(g.sky, "uInverseViewProj"), U(g.sky, "uCameraPosition"), U(g.sky, "uSky"), U(g.sky, "uHorizon"),
            U(g.sky, "uGround")};
    g.ou = {U(g.outline, "uModel"), U(g.outline, "uViewProj"), U(g.outline, "uNormalMatrix"),
            U(g.outline, "uWidth"), U(g.outline, "uViewport"), U(g.outline, "uColor")};
    glGenVertexArrays(1, &g.emptyVao);
    glGenVertexArrays(1, &g.dynVao);
    glGenBuffers(1, &g.dynVbo);
    glGenBuffers(1, &g.dynEbo);
    glBindVertexArray(g.dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.dynVbo);
    gl::SetVertexLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.dynEbo);
    glBindVertexArray(0);
    return true;
}

float GLBackend::BeginFrame(int width, int height, float sceneScale) {
    Impl& g = *_impl;
    int samples = RenderSettings::current().antiAliasing;
    if (samples < 0) samples = g.software ? 0 : 4;
    g.EnsureFramebuffer(std::max(width, 1), std::max(height, 1), samples);
    const int sw = ScaledSize(g.fbWidth, sceneScale), sh = ScaledSize(g.fbHeight, sceneScale);
    g.sceneScaled = (sw < g.fbWidth || sh < g.fbHeight) && g.EnsureSceneTarget(sw, sh);
    g.inScene = true;
    glBindFramebuffer(GL_FRAMEBUFFER, g.target());
    glViewport(0, 0, g.sceneScaled ? sw : g.fbWidth, g.sceneScaled ? sh : g.fbHeight);
    glDisable(GL_SCISSOR_TEST);
    g.ResetCache();
    g.resolved = false;
    return g.sceneScaled ? sceneScale : 1.0f;
}

void GLBackend::ClearAll(Color c) {
    glDepthMask(GL_TRUE);
    glClearColor(c.r, c.g, c.b, 1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    _impl->depthWriteState = 1;
}

bool GLBackend::isSoftwareRasteriser() const {
    return _impl->software;
}

void GLBackend::DrawCamera(const CameraPass& pass) {
    Impl& g = *_impl;
    const DrawContext& ctx = *pass.ctx;
    const RenderSettings& rs = RenderSettings::current();
    // The sun's shadow map first (it has its own target and viewport).
    const bool shadows =
        pass.shadow.enabled && !pass.shadow.casters.empty() && g.EnsureShadowMap(pass.shadow.resolution);
    if (shadows) g.DrawShadowMap(pass.shadow);
    const Rect& r = ctx.pixelRect;
    GLint vx = GLint(r.x), vy = GLint(r.y);
    GLsizei vw = GLsizei(r.width), vh = GLsizei(r.height);
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    g.SetDepthWrite(true);
    if (pass.clear == CameraClearFlags::SolidColor || pass.clear == CameraClearFlags::Skybox) {
        glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else if (pass.clear == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    // The left-handed world's clockwise faces stay clockwise on screen (the view flips z and
    // the projection flips it back), so clockwise is front.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    // The frame's dynamic geometry, one upload for the camera.
    if (!ctx.vertices.empty()) {
        glBindVertexArray(g.dynVao);
        glBindBuffer(GL_ARRAY_BUFFER, g.dynVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ctx.vertices.size() * sizeof(RenderVertex)),
                     ctx.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ctx.indices.size() * sizeof(uint32_t)),
                     ctx.indices.data(), GL_STREAM_DRAW);
    }

    // Instance data of every batch in one buffer, each batch at an offset the driver
    // accepts for binding. The block is always bound at its full declared size, so the
    // buffer has room past the last batch.
    const size_t stride = sizeof(InstanceData), align = size_t(g.uboAlignment);
    const size_t blockSize = size_t(gl::kMaxInstances) * stride;
    static_assert(CameraPass::kMaxBatch <= size_t(gl::kMaxInstances), "batches fit the instance block");
    std::vector<size_t> offsets(pass.batches.size());
    size_t bytes = 0;
    for (size_t b = 0; b < pass.batches.size(); ++b) {
        bytes = (bytes + align - 1) / align * align;
        offsets[b] = bytes;
        bytes += pass.batches[b].count * stride;
    }
    g.instanceData.assign(bytes + blockSize, 0);
    for (size_t b = 0; b < pass.batches.size(); ++b) {
        const CameraPass::Batch& batch = pass.batches[b];
        const std::vector<int>& list = batch.transparent ? pass.transparent : pass.opaque;
        for (size_t k = 0; k < batch.count; ++k)
            FillInstance(*reinterpret_cast<InstanceData*>(&g.instanceData[offsets[b] + k * stride]),
                         ctx.items[size_t(list[batch.first + k])]);
    }
    glBindBuffer(GL_UNIFORM_BUFFER, g.instanceUbo);
    glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(g.instanceData.size()), g.instanceData.data(), GL_STREAM_DRAW);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (shadows) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, g.shadowTex);
    }
    glActiveTexture(GL_TEXTURE0);
    const long serial = ++g.passSerial;
    // World → shadow map texture coordinates and depth (clip space scaled into 0..1).
    Matrix4x4 shadowMatrix = Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f}) *
                             pass.shadow.viewProjection;
    const int fogMode = !rs.fog ? 0 : rs.fogMode == FogMode::Linear ? 1 : 2;
    // Makes the variant current, with this camera's uniforms set once per pass.
    auto useSurface = [&](const DrawItem& d) -> Impl::Surface* {
        Impl::Surface* sf = g.GetSurface(SurfaceKey(d.lit, d.texture != nullptr, fogMode,
                                                    d.lit ? d.lightCount : 0, shadows, d.jointCount > 0),
                                         nullptr);
        if (!sf) return nullptr;
        glUseProgram(sf->program);
        if (sf->pass != serial) {
            sf->pass = serial;
            glUniformMatrix4fv(sf->viewProj, 1, GL_FALSE, ctx.viewProjection.m);
            glUniform1i(sf->texture, 0);
            const Color& amb = rs.ambientLight;
            glUniform3f(sf->ambient, amb.r, amb.g, amb.b);
            glUniform3f(sf->sunDir, pass.sunDirection.x, pass.sunDirection.y, pass.sunDirection.z);
            Color sun = pass.hasSun ? pass.sunColor : Color::black();
            glUniform3f(sf->sunColor, sun.r, sun.g, sun.b);
            glUniform3f(sf->camPos, ctx.cameraPosition.x, ctx.cameraPosition.y, ctx.cameraPosition.z);
            glUniform4f(sf->fog, 0.0f, rs.fogStartDistance, rs.fogEndDistance, rs.fogDensity);
            glUniform3f(sf->fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
            if (shadows && sf->shadowMap >= 0) {
                const ShadowPass& sp = pass.shadow;
                glUniform1i(sf->shadowMap, 1);
                glUniformMatrix4fv(sf->shadowMatrix, 1, GL_FALSE, shadowMatrix.m);
                glUniform1f(sf->shadowNormalOffset, kShadowNormalOffsetTexels * sp.texelSize);
                glUniform4f(sf->shadowParams, 1.0f / float(g.shadowSize), sp.strength,
                            kShadowDepthBias / std::max(sp.depthRange, 1e-3f), 0.0f);
            }
        }
        return sf;
    };
    // The lights of a batch (all its draws have the same set), as uniforms. A point light is
    // a spot whose cone takes in every direction.
    auto setLights = [&](Impl::Surface& sf, const DrawItem& d) {
        float pos[16], col[16], spot[16];
        for (int k = 0; k < d.lightCount; ++k) {
            const FrameLight& l = pass.lights[d.lights[k]];
            float* p = &pos[k * 4];
            float* c = &col[k * 4];
            float* q = &spot[k * 4];
            p[0] = l.position.x, p[1] = l.position.y, p[2] = l.position.z, p[3] = 1.0f / (l.range * l.range);
            c[0] = l.color.r, c[1] = l.color.g, c[2] = l.color.b;
            c[3] = l.spot ? 1.0f / std::max(l.cosInner - l.cosOuter, 1e-4f) : 1.0f;
            q[0] = l.direction.x, q[1] = l.direction.y, q[2] = l.direction.z,
            q[3] = l.spot ? l.cosOuter : -2.0f;
        }
        glUniform4fv(sf.lightPos, d.lightCount, pos);
        glUniform4fv(sf.lightColor, d.lightCount, col);
        glUniform4fv(sf.lightSpot, d.lightCount, spot);
    };

    Texture* lastTexture = reinterpret_cast<Texture*>(1);
    auto drawBatches = [&](bool blended) {
        g.SetDepthWrite(!blended);
        for (size_t bi = 0; bi < pass.batches.size(); ++bi) {
            const CameraPass::Batch& b = pass.batches[bi];
            if (b.transparent != blended) continue;
            const std::vector<int>& list = blended ? pass.transparent : pass.opaque;
            const DrawItem& d = ctx.items[size_t(list[b.first])];
            Impl::Surface* sf = useSurface(d);
            if (!sf) continue;
            g.SetBlend(d.blend);
            g.SetCull(d.cullBack);
            if (d.texture != lastTexture) {
                if (d.texture) g.BindTexture(d.texture);
                lastTexture = d.texture;
            }
            if (d.lit && d.lightCount > 0) setLights(*sf, d);
            if (d.jointCount > 0 && sf->joints >= 0)
                glUniformMatrix4fv(sf->joints, d.jointCount, GL_FALSE, ctx.joints[size_t(d.jointOffset)].m);
            glBindBufferRange(GL_UNIFORM_BUFFER, 0, g.instanceUbo, GLintptr(offsets[bi]),
                              GLsizeiptr(blockSize));
            g.DrawItemGeometry(d, int(b.count));
        }
    };
    drawBatches(false);

    // The sky where no opaque surface is (it lies on the far plane).
    if (pass.clear == CameraClearFlags::Skybox) {
        g.SetDepthWrite(false);
        g.SetBlend(RenderMode::Opaque);
        g.SetCull(false);
        glUseProgram(g.sky);
        Matrix4x4 inv = ctx.viewProjection.inverse();
        glUniformMatrix4fv(g.ky.invViewProj, 1, GL_FALSE, inv.m);
        glUniform3f(g.ky.camPos, ctx.cameraPosition.x, ctx.cameraPosition.y, ctx.cameraPosition.z);
        const Color &s = rs.skyColor, &h = rs.horizonColor, &gr = rs.groundColor;
        glUniform3f(g.ky.sky, s.r, s.g, s.b);
        glUniform3f(g.ky.horizon, h.r, h.g, h.b);
        glUniform3f(g.ky.ground, gr.r, gr.g, gr.b);
        glBindVertexArray(g.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    drawBatches(true);

    // Outlines: mark each group's silhouette in the stencil, then draw the widened meshes
    // where the mark is not.
    if (!pass.outlineGroups.empty()) {
        glEnable(GL_STENCIL_TEST);
        for (const auto& group : pass.outlineGroups) {
            glClear(GL_STENCIL_BUFFER_BIT);
            glUseProgram(g.outline);
            glUniformMatrix4fv(g.ou.viewProj, 1, GL_FALSE, ctx.viewProjection.m);
            glUniform2f(g.ou.viewport, float(vw), float(vh));
            g.SetCull(false);
            g.SetDepthWrite(false);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDisable(GL_DEPTH_TEST);
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            for (int i : group) {
                const DrawItem& d = ctx.items[size_t(i)];
                float nm[9];
                NormalMatrix(d.model, nm);
                glUniformMatrix4fv(g.ou.model, 1, GL_FALSE, d.model.m);
                glUniformMatrix3fv(g.ou.normal, 1, GL_FALSE, nm);
                glUniform1f(g.ou.width, 0.0f);
                g.DrawItemGeometry(d);
            }
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            g.SetBlend(RenderMode::Transparent);
            for (int i : group) {
                const DrawItem& d = ctx.items[size_t(i)];
                if (d.outlineAlways)
                    glDisable(GL_DEPTH_TEST);
                else
                    glEnable(GL_DEPTH_TEST);
                float nm[9];
                NormalMatrix(d.model, nm);
                glUniformMatrix4fv(g.ou.model, 1, GL_FALSE, d.model.m);
                glUniformMatrix3fv(g.ou.normal, 1, GL_FALSE, nm);
                glUniform1f(g.ou.width, d.outlineWidth);
                glUniform4f(g.ou.color, d.outlineColor.r, d.outlineColor.g, d.outlineColor.b,
                            d.outlineColor.a);
                g.DrawItemGeometry(d);
            }
        }
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_DEPTH_TEST);
    }
    glBindVertexArray(0);
}

void GLBackend::EndReducedScene() {
    Impl& g = *_impl;
    if (!g.sceneScaled || !g.inScene) return;
    g.StretchScene();
    g.inScene = false;
    glBindFramebuffer(GL_FRAMEBUFFER, g.target());
    g.ResetCache();
}

void GLBackend::EndScene() {
    Impl& g = *_impl;
    if (g.sceneScaled && g.inScene) g.StretchScene();
    g.inScene = false;
    glBindFramebuffer(GL_FRAMEBUFFER, g.target());
    glViewport(0, 0, g.fbWidth, g.fbHeight);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glUseProgram(0);
    glBindVertexArray(0);
    g.ResetCache();
}

void GLBackend::DrawUi(const UiDrawList& list, int width, int height) {
    Impl& g = *_impl;
    if (list.indices.empty() || width <= 0 || height <= 0 || g.uiFailed) return;
    g.resolved = false;
    if (!g.uiProgram) {
        std::string error;
        GLuint p = gl::LinkProgram(kUiVertex, kUiFragment, &error);
        GLuint solid = p ? gl::LinkProgram(kUiVertex, kUiSolidFragment, &error) : 0;
        if (!solid && p) glDeleteProgram(p);
        if (!p || !solid) {
            Debug::LogError("UI: " + error);
            g.uiFailed = true;
            return;
        }
        g.uiProgram = p;
        g.uiScreen = glGetUniformLocation(p, "uScreen");
        g.uiTexture = glGetUniformLocation(p, "uTexture");
        g.uiSolidProgram = solid;
        g.uiSolidScreen = glGetUniformLocation(solid, "uScreen");
        glGenVertexArrays(1, &g.uiVao);
        glGenBuffers(1, &g.uiVbo);
        glGenBuffers(1, &g.uiEbo);
        glBindVertexArray(g.uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.uiEbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiGpuVertex),
                              reinterpret_cast<void*>(offsetof(UiGpuVertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiGpuVertex),
                              reinterpret_cast<void*>(offsetof(UiGpuVertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiGpuVertex),
                              reinterpret_cast<void*>(offsetof(UiGpuVertex, r)));
        glBindVertexArray(0);
    }

    std::vector<UiGpuVertex> gpu(list.vertices.size());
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
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &prevTexture);
    glGetIntegerv(GL_VIEWPORT, prevViewport);
    GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
              blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);

    // Making (or refreshing) a GL texture binds it, so this comes after saving the binding.
    // Batches on the white texture draw with the plain colour program (0 here); those whose
    // vertices are all opaque also without blending.
    std::vector<GLuint> names(list.batches.size());
    std::vector<bool> opaque(list.batches.size(), false);
    Texture* white = Texture::White().get();
    for (size_t i = 0; i < list.batches.size(); ++i) {
        const UiBatch& b = list.batches[i];
        if (!b.texture || b.texture == white) {
            bool allOpaque = true;
            for (uint32_t k = b.firstIndex; k < b.firstIndex + b.indexCount && allOpaque; ++k)
                allOpaque =
                    list.indices[k] < list.vertices.size() && list.vertices[list.indices[k]].color.a >= 1.0f;
            opaque[i] = allOpaque;
            continue;
        }
        names[i] = TextureName(*b.texture, g.window.contextLife());
    }

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.uiSolidProgram);
    glUniform2f(g.uiSolidScreen, float(width), float(height));
    glUseProgram(g.uiProgram);
    glUniform2f(g.uiScreen, float(width), float(height));
    glUniform1i(g.uiTexture, 0);
    GLuint program = g.uiProgram;
    bool blending = true;
    glBindVertexArray(g.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(gpu.size() * sizeof(UiGpuVertex)), gpu.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.uiEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    for (size_t i = 0; i < list.batches.size(); ++i) {
        const UiBatch& b = list.batches[i];
        GLuint want = names[i] ? g.uiProgram : g.uiSolidProgram;
        if (want != program) glUseProgram(program = want);
        if (opaque[i] == blending) {
            blending = !opaque[i];
            if (blending)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
        }
        if (names[i]) glBindTexture(GL_TEXTURE_2D, names[i]);
        glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(b.firstIndex) * sizeof(uint32_t)));
    }

    glBindVertexArray(GLuint(prevVao));
    glUseProgram(GLuint(prevProgram));
    glBindTexture(GL_TEXTURE_2D, GLuint(prevTexture));
    glActiveTexture(GLenum(prevActive));
    glViewport(prevViewport[0], prevViewport[1], prevViewport[2], prevViewport[3]);
    glDepthMask(depthMask);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (blend)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    // The 3D state cache no longer matches what is bound.
    g.ResetCache();
}

bool GLBackend::StartImGui() {
    Impl& g = *_impl;
    if (g.imguiStarted) return true;
    g.imguiStarted = ImGui_ImplOpenGL3_Init("#version 330 core");
    return g.imguiStarted;
}

void GLBackend::StopImGui() {
    Impl& g = *_impl;
    if (!g.imguiStarted) return;
    // Its GL objects can only be freed while the context lives, and with the ImGui context
    // that holds them current.
    if (g.window.contextLife()->live && ImGui::GetCurrentContext()) ImGui_ImplOpenGL3_Shutdown();
    g.imguiStarted = false;
}

void GLBackend::NewImGuiFrame() {
    if (_impl->imguiStarted) ImGui_ImplOpenGL3_NewFrame();
}

void GLBackend::DrawImGui(ImDrawData* data) {
    if (_impl->imguiStarted && data) {
        ImGui_ImplOpenGL3_RenderDrawData(data);
        _impl->resolved = false;
    }
    _impl->ResetCache();
}

std::shared_ptr<Texture> GLBackend::ReadFrame() {
    Impl& g = *_impl;
    if (!g.fbo) return nullptr;
    std::vector<uint8_t> px(size_t(g.fbWidth) * size_t(g.fbHeight) * 4);
    g.Resolve();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, g.fbWidth, g.fbHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_FRAMEBUFFER, g.target());
    for (size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    return Texture::FromPixels(g.fbWidth, g.fbHeight, std::move(px));
}

void GLBackend::FinishFrame() {
    Impl& g = *_impl;
    if (!g.fbo) return;
    g.BlitToWindow();
    glFinish();
    g.frameShown = true;
}

void GLBackend::Present() {
    Impl& g = *_impl;
    if (!g.fbo) return;
    if (!g.frameShown) g.BlitToWindow();
    g.frameShown = false;
    g.window.SwapBuffers();
    glBindFramebuffer(GL_FRAMEBUFFER, g.target());
}

} // namespace engine
