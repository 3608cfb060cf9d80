#include "engine/render/GLBackend.h"

#include "engine/core/Log.h"
#include "engine/render/GLShaders.h"
#include "engine/render/GLState.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Window.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <string>

namespace engine {

namespace gl {
void SetVertexLayout() {
    const GLsizei stride = sizeof(RenderVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, color)));
}
} // namespace gl

namespace {

GLuint Compile(GLenum type, const char* src, std::string* error) {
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

GLuint Link(const char* vs, const char* fs, std::string* error) {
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

// The 3×3 matrix that carries normals: the inverse transpose of the model's upper 3×3.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
    Matrix4x4 n = model.inverse().transpose();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = n(r, c);
}

} // namespace

struct GLBackend::Impl {
    Window& window;
    GLuint surface = 0, sky = 0, outline = 0;
    struct {
        GLint model, viewProj, normal, uvst, texture, color, emission, lit, smooth, ambient, sunDir, sunColor, lightCount,
            lightPos, lightColor, lightSpot, camPos, fog, fogColor;
    } su{};
    struct {
        GLint invViewProj, camPos, sky, horizon, ground;
    } ky{};
    struct {
        GLint model, viewProj, normal, width, viewport, color;
    } ou{};
    GLuint emptyVao = 0, dynVao = 0, dynVbo = 0, dynEbo = 0;
    GLuint fbo = 0, colorRb = 0, depthRb = 0;
    int fbWidth = 0, fbHeight = 0;
    // Cached state, to skip repeated calls.
    int blendState = -1, cullState = -1, depthWriteState = -1;
    GLuint boundTexture = 0;

    explicit Impl(Window& w) : window(w) {}

    void SetBlend(RenderMode m) {
        int s = int(m);
        if (s == blendState) return;
        blendState = s;
        if (m == RenderMode::Opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            if (m == RenderMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        }
    }
    void SetCull(bool on) {
        if (int(on) == cullState) return;
        cullState = on;
        if (on) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
    }
    void SetDepthWrite(bool on) {
        if (int(on) == depthWriteState) return;
        depthWriteState = on;
        glDepthMask(on ? GL_TRUE : GL_FALSE);
    }
    void BindTexture(Texture* t) {
        if (!t) t = Texture::White().get();
        GLuint name = t->GetNativeHandle(); // binds it
        boundTexture = name;
    }
    void ResetCache() {
        blendState = cullState = depthWriteState = -1;
        boundTexture = 0;
    }

    void EnsureFramebuffer(int w, int h) {
        if (fbo && w == fbWidth && h == fbHeight) return;
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenRenderbuffers(1, &colorRb);
            glGenRenderbuffers(1, &depthRb);
        }
        fbWidth = w;
        fbHeight = h;
        glBindRenderbuffer(GL_RENDERBUFFER, colorRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE)
            Debug::LogError("Render: the frame buffer is incomplete (status " + std::to_string(status) + ")");
    }

    void SetSurfaceItem(const DrawItem& d, const CameraPass& pass) {
        glUniformMatrix4fv(su.model, 1, GL_FALSE, d.model.m);
        float nm[9];
        if (d.mesh) NormalMatrix(d.model, nm);
        else {
            for (int i = 0; i < 9; ++i) nm[i] = (i % 4 == 0) ? 1.0f : 0.0f;
        }
        glUniformMatrix3fv(su.normal, 1, GL_FALSE, nm);
        glUniform4f(su.uvst, d.uvScaleOffset.x, d.uvScaleOffset.y, d.uvScaleOffset.z, d.uvScaleOffset.w);
        glUniform4f(su.color, d.color.r, d.color.g, d.color.b, d.color.a);
        glUniform3f(su.emission, d.emission.r, d.emission.g, d.emission.b);
        glUniform1i(su.lit, d.lit ? 1 : 0);
        glUniform1f(su.smooth, d.smoothness);
        glUniform1i(su.lightCount, d.lightCount);
        if (d.lightCount > 0) {
            float pos[16], col[16], spot[16];
            for (int k = 0; k < d.lightCount; ++k) {
                const FrameLight& l = pass.lights[d.lights[k]];
                pos[k * 4] = l.position.x, pos[k * 4 + 1] = l.position.y, pos[k * 4 + 2] = l.position.z, pos[k * 4 + 3] = l.range;
                col[k * 4] = l.color.r, col[k * 4 + 1] = l.color.g, col[k * 4 + 2] = l.color.b, col[k * 4 + 3] = l.spot ? 1.0f : 0.0f;
                spot[k * 4] = l.direction.x, spot[k * 4 + 1] = l.direction.y, spot[k * 4 + 2] = l.direction.z,
                spot[k * 4 + 3] = l.cosOuter;
            }
            glUniform4fv(su.lightPos, d.lightCount, pos);
            glUniform4fv(su.lightColor, d.lightCount, col);
            glUniform4fv(su.lightSpot, d.lightCount, spot);
        }
    }

    void DrawItemGeometry(const DrawItem& d) {
        if (d.mesh) {
            int count = d.mesh->BindForDraw();
            if (count > 0) glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        } else if (d.indexCount > 0) {
            glBindVertexArray(dynVao);
            glDrawElements(GL_TRIANGLES, d.indexCount, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(size_t(d.firstIndex) * sizeof(uint32_t)));
        }
    }
};

GLBackend::GLBackend(Window& window) : _impl(std::make_unique<Impl>(window)) {}

GLBackend::~GLBackend() {
    Impl& g = *_impl;
    if (!gl::ContextLive()) return;
    glDeleteProgram(g.surface);
    glDeleteProgram(g.sky);
    glDeleteProgram(g.outline);
    glDeleteVertexArrays(1, &g.emptyVao);
    glDeleteVertexArrays(1, &g.dynVao);
    glDeleteBuffers(1, &g.dynVbo);
    glDeleteBuffers(1, &g.dynEbo);
    if (g.fbo) {
        glDeleteFramebuffers(1, &g.fbo);
        glDeleteRenderbuffers(1, &g.colorRb);
        glDeleteRenderbuffers(1, &g.depthRb);
    }
}

bool GLBackend::Init(std::string* error) {
    Impl& g = *_impl;
    g.surface = Link(gl::kSurfaceVertex, gl::kSurfaceFragment, error);
    if (!g.surface) return false;
    g.sky = Link(gl::kSkyVertex, gl::kSkyFragment, error);
    if (!g.sky) return false;
    g.outline = Link(gl::kOutlineVertex, gl::kOutlineFragment, error);
    if (!g.outline) return false;
    auto U = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    g.su = {U(g.surface, "uModel"),         U(g.surface, "uViewProj"),     U(g.surface, "uNormalMatrix"),
            U(g.surface, "uUVScaleOffset"), U(g.surface, "uTexture"),      U(g.surface, "uColor"),
            U(g.surface, "uEmission"),      U(g.surface, "uLit"),          U(g.surface, "uSmoothness"),
            U(g.surface, "uAmbient"),       U(g.surface, "uSunDirection"), U(g.surface, "uSunColor"),
            U(g.surface, "uLightCount"),    U(g.surface, "uLightPosition"), U(g.surface, "uLightColor"),
            U(g.surface, "uLightSpot"),     U(g.surface, "uCameraPosition"), U(g.surface, "uFog"),
            U(g.surface, "uFogColor")};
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

void GLBackend::BeginFrame(int width, int height) {
    Impl& g = *_impl;
    g.EnsureFramebuffer(std::max(width, 1), std::max(height, 1));
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glViewport(0, 0, g.fbWidth, g.fbHeight);
    glDisable(GL_SCISSOR_TEST);
    g.ResetCache();
}

void GLBackend::ClearAll(Color c) {
    glDepthMask(GL_TRUE);
    glClearColor(c.r, c.g, c.b, 1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    _impl->depthWriteState = 1;
}

void GLBackend::DrawCamera(const CameraPass& pass) {
    Impl& g = *_impl;
    const DrawContext& ctx = *pass.ctx;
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

    if (pass.clear == CameraClearFlags::Skybox) {
        glDisable(GL_DEPTH_TEST);
        g.SetDepthWrite(false);
        g.SetBlend(RenderMode::Opaque);
        g.SetCull(false);
        glUseProgram(g.sky);
        Matrix4x4 inv = ctx.viewProjection.inverse();
        glUniformMatrix4fv(g.ky.invViewProj, 1, GL_FALSE, inv.m);
        glUniform3f(g.ky.camPos, ctx.cameraPosition.x, ctx.cameraPosition.y, ctx.cameraPosition.z);
        const Color &s = RenderSettings::skyColor, &h = RenderSettings::horizonColor, &gr = RenderSettings::groundColor;
        glUniform3f(g.ky.sky, s.r, s.g, s.b);
        glUniform3f(g.ky.horizon, h.r, h.g, h.b);
        glUniform3f(g.ky.ground, gr.r, gr.g, gr.b);
        glBindVertexArray(g.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    // The frame's dynamic geometry, one upload for the camera.
    if (!ctx.vertices.empty()) {
        glBindVertexArray(g.dynVao);
        glBindBuffer(GL_ARRAY_BUFFER, g.dynVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ctx.vertices.size() * sizeof(RenderVertex)), ctx.vertices.data(),
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ctx.indices.size() * sizeof(uint32_t)), ctx.indices.data(),
                     GL_STREAM_DRAW);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glUseProgram(g.surface);
    glUniformMatrix4fv(g.su.viewProj, 1, GL_FALSE, ctx.viewProjection.m);
    glUniform1i(g.su.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    const Color& amb = RenderSettings::ambientLight;
    glUniform3f(g.su.ambient, amb.r, amb.g, amb.b);
    glUniform3f(g.su.sunDir, pass.sunDirection.x, pass.sunDirection.y, pass.sunDirection.z);
    Color sun = pass.hasSun ? pass.sunColor : Color::black();
    glUniform3f(g.su.sunColor, sun.r, sun.g, sun.b);
    glUniform3f(g.su.camPos, ctx.cameraPosition.x, ctx.cameraPosition.y, ctx.cameraPosition.z);
    float fogMode = !RenderSettings::fog ? 0.0f : RenderSettings::fogMode == FogMode::Linear ? 1.0f : 2.0f;
    glUniform4f(g.su.fog, fogMode, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                RenderSettings::fogDensity);
    glUniform3f(g.su.fogColor, RenderSettings::fogColor.r, RenderSettings::fogColor.g, RenderSettings::fogColor.b);

    Texture* lastTexture = reinterpret_cast<Texture*>(1);
    auto drawList = [&](const std::vector<int>& list, bool blended) {
        g.SetDepthWrite(!blended);
        for (int i : list) {
            const DrawItem& d = ctx.items[size_t(i)];
            g.SetBlend(d.blend);
            g.SetCull(d.cullBack);
            if (d.texture != lastTexture) {
                g.BindTexture(d.texture);
                lastTexture = d.texture;
            }
            g.SetSurfaceItem(d, pass);
            g.DrawItemGeometry(d);
        }
    };
    drawList(pass.opaque, false);
    drawList(pass.transparent, true);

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
                if (d.outlineAlways) glDisable(GL_DEPTH_TEST);
                else glEnable(GL_DEPTH_TEST);
                float nm[9];
                NormalMatrix(d.model, nm);
                glUniformMatrix4fv(g.ou.model, 1, GL_FALSE, d.model.m);
                glUniformMatrix3fv(g.ou.normal, 1, GL_FALSE, nm);
                glUniform1f(g.ou.width, d.outlineWidth);
                glUniform4f(g.ou.color, d.outlineColor.r, d.outlineColor.g, d.outlineColor.b, d.outlineColor.a);
                g.DrawItemGeometry(d);
            }
        }
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_DEPTH_TEST);
    }
    glBindVertexArray(0);
}

void GLBackend::EndScene() {
    Impl& g = *_impl;
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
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

std::shared_ptr<Texture> GLBackend::ReadFrame() {
    Impl& g = *_impl;
    if (!g.fbo) return nullptr;
    std::vector<uint8_t> px(size_t(g.fbWidth) * size_t(g.fbHeight) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, g.fbWidth, g.fbHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return Texture::FromPixels(g.fbWidth, g.fbHeight, std::move(px));
}

void GLBackend::Present() {
    Impl& g = *_impl;
    if (!g.fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    int w = g.window.width(), h = g.window.height();
    glBlitFramebuffer(0, 0, g.fbWidth, g.fbHeight, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    g.window.SwapBuffers();
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
}

} // namespace engine
