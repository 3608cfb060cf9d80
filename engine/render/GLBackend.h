// The OpenGL 3.3 back end: draws camera passes into an off-screen framebuffer (colour,
// depth and stencil) that is copied to the window when the frame is presented, so that the
// last frame can always be read back for screenshots. Internal to the render module.
#pragma once

#include "engine/render/SceneRenderer.h"

namespace engine {

class Window;

class GLBackend final : public RenderBackend {
public:
    explicit GLBackend(Window& window);
    ~GLBackend() override;
    /// False (with error set) when the shaders cannot be built.
    bool Init(std::string* error);

    bool hasPixels() const override { return true; }
    void BeginFrame(int width, int height) override;
    void ClearAll(Color c) override;
    void DrawCamera(const CameraPass& pass) override;
    void EndScene() override;
    std::shared_ptr<Texture> ReadFrame() override;
    void Present() override;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

/// Counts and does nothing else: headless runs.
class NullBackend final : public RenderBackend {
public:
    bool hasPixels() const override { return false; }
    void BeginFrame(int, int) override {}
    void ClearAll(Color) override {}
    void DrawCamera(const CameraPass&) override {}
    void EndScene() override {}
    std::shared_ptr<Texture> ReadFrame() override { return nullptr; }
    void Present() override {}
};

} // namespace engine
