// The OpenGL 3.3 back end: draws camera passes into an off-screen framebuffer (colour,
// depth and stencil) that is copied to the window when the frame is presented, so that the
// last frame can always be read back for screenshots. It also makes the GPU copies of meshes
// and textures, and draws the UI and Dear ImGui over the frame: no other file of the engine
// calls GL, apart from the window that makes the context. Internal to the render module.
#pragma once

#include "engine/render/SceneRenderer.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Window;

class GLBackend final : public RenderBackend {
public:
    explicit GLBackend(Window& window);
    ~GLBackend() override;
    /// False (with error set) when the shaders cannot be built.
    bool Init(std::string* error);

    bool hasPixels() const override { return true; }
    bool isSoftwareRasteriser() const override;
    float BeginFrame(int width, int height, float sceneScale) override;
    void ClearAll(Color c) override;
    void DrawCamera(const CameraPass& pass) override;
    void EndReducedScene() override;
    void EndScene() override;
    bool wantsUi() const override { return true; }
    void DrawUi(const UiDrawList& list, int width, int height) override;
    bool StartImGui() override;
    void StopImGui() override;
    void NewImGuiFrame() override;
    void DrawImGui(ImDrawData* data) override;
    std::shared_ptr<Texture> ReadFrame() override;
    void FinishFrame() override;
    void Present() override;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

/// Draws nothing: headless runs. On request it keeps the last UI draw list it was given, so
/// that a test can check what the UI would draw.
class NullBackend final : public RenderBackend {
public:
    bool hasPixels() const override { return false; }
    float BeginFrame(int, int, float sceneScale) override { return sceneScale; }
    void ClearAll(Color) override {}
    void DrawCamera(const CameraPass&) override {}
    void EndScene() override {}
    /// Off by default: headless runs skip building the UI's draw list.
    void RecordUi(bool on) { _recordUi = on; }
    bool wantsUi() const override { return _recordUi; }
    void DrawUi(const UiDrawList& list, int width, int height) override {
        _lastUi = list;
        _uiWidth = width;
        _uiHeight = height;
        ++_uiDraws;
    }
    /// The last UI draw list received, its viewport, and how many were received.
    const UiDrawList& lastUi() const { return _lastUi; }
    int uiWidth() const { return _uiWidth; }
    int uiHeight() const { return _uiHeight; }
    int uiDraws() const { return _uiDraws; }
    std::shared_ptr<Texture> ReadFrame() override { return nullptr; }
    void Present() override {}

private:
    bool _recordUi = false;
    UiDrawList _lastUi;
    int _uiWidth = 0, _uiHeight = 0, _uiDraws = 0;
};

} // namespace engine
