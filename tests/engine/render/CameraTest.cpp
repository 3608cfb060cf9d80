// Camera conversions against points worked out by hand (540 × 960 screen, vertical field of
// view 60°: at depth d the view is d·tan 30° high on each side of the centre and
// d·tan 30° · 540/960 wide).
#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <cmath>
#include <random>

namespace {

using namespace engine;

// Each test makes its cameras through the fixture and compares points with ones worked out for a
// screen of 540 × 960, so the expected pixels hold only for that size. The table test goes from
// world to screen and viewport and then feeds the results back through the inverse calls; the
// random test does the same for a tilted camera and ties rays to the same points. The others
// change what the conversions depend on (viewport rect, projection, screen size) or check which
// camera main() picks.
constexpr float kTan30 = 0.57735027f;
constexpr float kAspect = 540.0f / 960.0f;

class CameraTest : public rendertest::RenderTest {
protected:
    // The returned component belongs to its new GameObject, so destroying that object ends it. The
    // default tag makes the camera a candidate for Camera::main(); pass another tag to keep it
    // out.
    Camera* MakeCamera(Vector3 pos, Vector3 euler, std::string tag = "MainCamera") {
        GameObject* go = GameObject::Create("Camera");
        go->SetTag(tag);
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

void ExpectNear(Vector3 got, Vector3 want, float tol, const char* what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

TEST_F(CameraTest, WorldToScreenKnownPoints) {
    struct Row {
        const char* what;
        // The yawed right row: at depth 10 half the view is 10 · 0.57735 · 0.5625 ≈ 3.248 wide, so
        // one unit to the right is 270 / 3.248 ≈ 83.1 pixels and x ≈ 353.1.
        Vector3 cameraPos, cameraEuler, world, screen;
    } rows[] = {
        // Straight ahead lands in the middle; z is the depth.
        {"centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {270, 480, 10}},
        {"top edge", {0, 0, 0}, {0, 0, 0}, {0, 10 * kTan30, 10}, {270, 960, 10}},
        {"bottom-left corner", {0, 0, 0}, {0, 0, 0}, {-10 * kTan30 * kAspect, -10 * kTan30, 10}, {0, 0, 10}},
        {"right edge", {0, 0, 0}, {0, 0, 0}, {2 * kTan30 * kAspect, 0, 2}, {540, 480, 2}},
        // Moved camera: only the offset matters.
        {"moved camera", {5, 2, -3}, {0, 0, 0}, {5, 2, 7}, {270, 480, 10}},
        // Yaw 90 looks along +X; its right is −Z.
        {"yawed: ahead", {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, {270, 480, 10}},
        {"yawed: right", {0, 0, 0}, {0, 90, 0}, {10, 0, -1}, {270 + 270 / (10 * kTan30 * kAspect), 480, 10}},
        // Pitch 90 looks straight down; its up is +Z.
        {"looking down: up is +Z", {0, 10, 0}, {90, 0, 0}, {0, 0, 10 * kTan30}, {270, 960, 10}},
        // Behind the camera the depth is negative.
        {"behind", {0, 0, 0}, {0, 0, 0}, {0, 0, -5}, {270, 480, -5}},
    };
    for (const Row& r : rows) {
        Camera* cam = MakeCamera(r.cameraPos, r.cameraEuler);
        ExpectNear(cam->WorldToScreenPoint(r.world), r.screen, 0.02f, r.what);
        Vector3 vp = cam->WorldToViewportPoint(r.world);
        ExpectNear(vp, {r.screen.x / 540, r.screen.y / 960, r.screen.z}, 1e-4f, r.what);
        // The way back is checked for points in front of the camera; the row with depth −5 stops
        // at the forward conversions.
        if (r.screen.z > 0) {
            ExpectNear(cam->ScreenToWorldPoint(r.screen), r.world, 1e-3f, r.what);
            ExpectNear(cam->ViewportToWorldPoint(vp), r.world, 1e-3f, r.what);
        }
        // Removed at once, so the next row starts without this camera.
        Object::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, RoundTripsAndRays) {
    Camera* cam = MakeCamera({1, 3, -4}, {20, -35, 5});
    // The fixed seed gives the same generator sequence on each run, so a failure can be repeated.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int i = 0; i < 50; ++i) {
        // Depths run from 0.5 to about 100.5, beyond the near plane at 0.3, so each point lies
        // ahead of its ray's origin.
        Vector3 s(u(rng) * 540, u(rng) * 960, 0.5f + u(rng) * 100);
        Vector3 w = cam->ScreenToWorldPoint(s);
        // The tolerance grows with depth, from 0.001 at depth 0.5 to 0.2 at depth 100, as float
        // error does.
        ExpectNear(cam->WorldToScreenPoint(w), s, 2e-3f * s.z, "screen → world → screen");
        // The ray through the point passes through it and starts on the near plane.
        Ray ray = cam->ScreenPointToRay(s);
        EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, 0.3f, 1e-4f);
        // With a unit direction this is the distance along the ray to the spot nearest w; GetPoint
        // gives w back only if the ray really passes through it.
        float along = Vector3::Dot(w - ray.origin, ray.direction);
        ExpectNear(ray.GetPoint(along), w, 2e-3f * s.z, "ray");
    }
    Ray centre = cam->ScreenPointToRay({270, 480, 0});
    ExpectNear(centre.direction, cam->transform()->forward(), 1e-5f, "centre ray");
}

TEST_F(CameraTest, ViewportRectAndOrthographic) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    // The right half covers pixels 270 to 540, so its centre is x = 405, and (405 − 270) / 270
    // gives viewport x 0.5.
    cam->rect = Rect(0.5f, 0, 0.5f, 1);
    EXPECT_EQ(cam->pixelWidth(), 270);
    EXPECT_EQ(cam->pixelHeight(), 960);
    EXPECT_FLOAT_EQ(cam->aspect(), 270.0f / 960.0f);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {405, 480, 10}, 0.02f, "right half");
    ExpectNear(cam->ScreenToViewportPoint({405, 960, 3}), {0.5f, 1, 3}, 1e-5f, "viewport of the right half");

    cam->rect = Rect(0, 0, 1, 1);
    cam->orthographic = true;
    // The size is half the view's height: 5 units span 480 pixels, and half the width is 5 ·
    // 0.5625 = 2.8125 units.
    cam->orthographicSize = 5;
    ExpectNear(cam->WorldToScreenPoint({5 * kAspect, 5, 7}), {540, 960, 7}, 0.02f, "ortho corner");
    // Ten times the depth must land on the same pixel, since nothing shrinks with distance here.
    ExpectNear(cam->WorldToScreenPoint({5 * kAspect, 5, 70}), {540, 960, 70}, 0.02f, "ortho corner far");
    Ray r = cam->ScreenPointToRay({0, 0, 0});
    ExpectNear(r.direction, {0, 0, 1}, 1e-5f, "ortho rays are parallel");
    ExpectNear(r.origin, {-5 * kAspect, -5, 0.3f}, 1e-4f, "ortho ray origin");
}

TEST_F(CameraTest, MainIsTheEnabledTaggedCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera({}, {}, "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* main = MakeCamera({}, {});
    EXPECT_EQ(Camera::main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    main->SetEnabled(true);
    main->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    main->gameObject()->SetActive(true);
    Object::Destroy(main->gameObject());
    // A frame runs between Destroy and the check, so the camera is expected to be gone after the
    // step, not straight after the call.
    Step();
    EXPECT_EQ(Camera::main(), nullptr);
    other->depth = 2;
    Camera* low = MakeCamera({}, {}, "Untagged");
    low->depth = -1;
    // The list is ordered by depth, not by creation: low was made last but comes first with −1
    // against 2. The destroyed camera must not appear.
    std::vector<Camera*> all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], low);
    EXPECT_EQ(all[1], other);
}

TEST_F(CameraTest, PixelSizeFollowsTheScreen) {
    Camera* cam = MakeCamera({}, {});
    // The screen changes after the camera was made, so the camera has to follow the current size.
    // The vertical field of view stays, so the same world point is still on the top edge, now at y
    // = 720.
    Screen::SetSize(1280, 720);
    EXPECT_EQ(cam->pixelWidth(), 1280);
    EXPECT_EQ(cam->pixelHeight(), 720);
    ExpectNear(cam->WorldToScreenPoint({0, 10 * kTan30, 10}), {640, 720, 10}, 0.02f, "landscape top edge");
}

} // namespace
