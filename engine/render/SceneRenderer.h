// The back-end independent part of drawing a frame: for each camera, collect the renderers'
// draws, choose the lights each draw gets, sort, and hand the result to a back end (GL, or
// the null back end that only counts). Internal to the render module.
#pragma once

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShadowPass.h"

#include <memory>
#include <vector>

struct ImDrawData;

namespace engine {

struct UiDrawList;

/// Everything a back end needs to draw one camera.
struct CameraPass {
    const DrawContext* ctx = nullptr;
    CameraClearFlags clear = CameraClearFlags::Skybox;
    Color background;
    /// Indices into ctx->items, in drawing order.
    std::vector<int> opaque, transparent;
    /// Runs of the lists above drawn as one instanced call each (same mesh and state).
    struct Batch {
        bool transparent;
        size_t first, count;
    };
    std::vector<Batch> batches;
    /// Most draws one batch holds.
    static constexpr size_t kMaxBatch = 64;
    /// Outline draws in groups (one per Outline component): the group's items are masked
    /// together, then their rims drawn.
    std::vector<std::vector<int>> outlineGroups;
    bool hasSun = false;
    /// The direction the sun's light travels (its transform's forward), and colour × intensity.
    Vector3 sunDirection{0, -1, 0};
    Color sunColor = Color::black();
    std::vector<FrameLight> lights;
    /// The sun's shadow map for this camera (enabled only with a sun that casts shadows).
    ShadowPass shadow;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual bool hasPixels() const = 0;
    /// True on a CPU rasteriser (Mesa's llvmpipe), where the automatic settings leave out the
    /// costly effects (shadows, anti-aliasing) to keep the frame in budget.
    virtual bool isSoftwareRasteriser() const { return false; }
    /// Starts a frame of the given pixel size (binds the frame's target). The 3D scene is drawn
    /// at sceneScale of that size (ScaledSize of each side; below 1 into a smaller target that
    /// EndScene stretches over the frame); returns the scale it draws the scene at, 1 when it
    /// cannot draw it smaller. What follows EndScene (the UI) is drawn at the full size.
    virtual float BeginFrame(int width, int height, float sceneScale) = 0;
    /// Clears the whole frame (no camera).
    virtual void ClearAll(Color c) = 0;
    virtual void DrawCamera(const CameraPass& pass) = 0;
    /// Stretches a reduced scene over the frame now: the cameras drawn after it (layers that
    /// clear only the depth, such as the cockpit over the world) go at the frame's full size.
    virtual void EndReducedScene() {}
    /// Ends the 3D scene (stretching a reduced scene over the frame) and leaves the frame
    /// target bound with a full viewport for the hooks that follow.
    virtual void EndScene() = 0;
    /// Whether UI draws reach this back end (the UI system builds no draw list otherwise).
    virtual bool wantsUi() const = 0;
    /// Draws the UI over the frame, a width × height pixel viewport; the 3D state is kept.
    virtual void DrawUi(const UiDrawList& list, int width, int height) = 0;
    /// Dear ImGui's drawing (the debug console) on this back end: Start once for the current
    /// ImGui context (false when the back end cannot draw it), NewImGuiFrame before
    /// ImGui::NewFrame, DrawImGui after ImGui::Render, Stop before the context is destroyed.
    virtual bool StartImGui() { return false; }
    virtual void StopImGui() {}
    virtual void NewImGuiFrame() {}
    virtual void DrawImGui(ImDrawData* data) { (void)data; }
    /// The frame as drawn so far (bottom row first, opaque), or nullptr.
    virtual std::shared_ptr<Texture> ReadFrame() = 0;
    /// Shows the frame.
    /// Completes the frame's drawing (waits for it) so that the present after a paced wait
    /// only swaps. Optional: Present completes a frame that was not finished.
    virtual void FinishFrame() {}
    virtual void Present() = 0;
};

class SceneRenderer {
public:
    /// Draws every enabled camera into backend, the 3D scene at sceneScale of the frame's size
    /// where the back end can (see RenderScale.h); fills stats (draw calls, triangles...).
    void Render(RenderBackend& backend, int width, int height, RenderStats& stats, float sceneScale = 1.0f);
    /// Counts a frame that draws nothing (headless runs that do not collect): zero figures.
    void SkipFrame(RenderStats& stats);

private:
    void BuildPass(Camera& camera, CameraPass& pass, bool shadows, float sceneScaleX, float sceneScaleY,
                   RenderStats& stats);
    DrawContext _ctx;
    CameraPass _pass;
};

/// Advances particles and trails by this frame's time (before drawing).
void SimulateRenderers();

} // namespace engine
