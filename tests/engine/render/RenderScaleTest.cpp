// The automatic render scale: how it follows the frames' work against their slot.
#include "engine/render/RenderScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::RenderScaleControl;

constexpr double kSlot = 1000.0 / 60.0;
constexpr size_t kWindow = RenderScaleControl::kWindow;

// Feeds n frames of the same work at the automatic setting.
void Feed(RenderScaleControl& c, size_t n, double workMs, double periodMs = kSlot) {
    for (size_t i = 0; i < n; ++i)
        c.Frame(-1.0f, workMs, periodMs);
}

TEST(RenderScaleTest, AFixedSettingIsKeptWithinHalfAndFull) {
    struct Case {
        float setting, scale;
    } cases[] = {{1.0f, 1.0f},
                 {0.75f, 0.75f},
                 {0.5f, 0.5f},
                 {0.2f, 0.5f},
                 {3.0f, 1.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 1.0f},
                 {std::numeric_limits<float>::infinity(), 1.0f}};
    for (const Case& k : cases) {
        RenderScaleControl c;
        // However slow the frames are.
        for (int i = 0; i < 200; ++i)
            c.Frame(k.setting, 40.0, kSlot);
        EXPECT_FLOAT_EQ(c.scale(), k.scale) << "setting " << k.setting;
    }
}

TEST(RenderScaleTest, SlowFramesStepDownOncePerWindowAndNeverBelowHalf) {
    RenderScaleControl c;
    Feed(c, kWindow - 1, 30.0);
    EXPECT_EQ(c.scale(), 1.0f) << "no decision before a whole window";
    Feed(c, 1, 30.0);
    EXPECT_EQ(c.scale(), 1.0f - RenderScaleControl::kStep);
    Feed(c, kWindow - 1, 30.0);
    EXPECT_EQ(c.scale(), 1.0f - RenderScaleControl::kStep) << "one step per window";
    Feed(c, 20 * kWindow, 30.0);
    EXPECT_EQ(c.scale(), RenderScaleControl::kMinimum);
}

TEST(RenderScaleTest, ALongFrameNowAndThenDoesNotStepDown) {
    RenderScaleControl c;
    // Two long frames in every window of otherwise fitting ones (a stall, a level load).
    for (int w = 0; w < 10; ++w) {
        Feed(c, kWindow - 2, 12.0);
        Feed(c, 2, 60.0);
    }
    EXPECT_EQ(c.scale(), 1.0f);
}

TEST(RenderScaleTest, UnpacedOrUnmeasuredFramesLeaveTheScaleWhereItIs) {
    RenderScaleControl c;
    Feed(c, kWindow, 30.0);
    const float lowered = c.scale();
    ASSERT_LT(lowered, 1.0f);
    Feed(c, 10 * kWindow, 30.0, 0.0);
    Feed(c, 10 * kWindow, 1.0, 0.0);
    EXPECT_EQ(c.scale(), lowered);
    // A partial window does not carry across unpaced frames.
    Feed(c, kWindow - 1, 30.0);
    Feed(c, 1, 30.0, 0.0);
    Feed(c, 1, 30.0);
    EXPECT_EQ(c.scale(), lowered);
    Feed(c, 10 * kWindow, std::numeric_limits<double>::quiet_NaN());
    Feed(c, 10 * kWindow, -5.0);
    EXPECT_EQ(c.scale(), lowered);
}

TEST(RenderScaleTest, GrowsBackOnlyWithClearHeadroomAtTheLargerSize) {
    RenderScaleControl c;
    Feed(c, 10 * kWindow, 30.0);
    ASSERT_EQ(c.scale(), RenderScaleControl::kMinimum);
    // Work that fits at half size but would not at the next step (the larger scene's pixels
    // grow it by (0.625 / 0.5)² ≈ 1.56): no growing, so no swinging between the two sizes.
    Feed(c, 20 * kWindow, 0.6 * kSlot);
    EXPECT_EQ(c.scale(), RenderScaleControl::kMinimum);
    // Clear headroom: a step up after several calm windows in a row, not at the first.
    Feed(c, kWindow, 0.3 * kSlot);
    EXPECT_EQ(c.scale(), RenderScaleControl::kMinimum);
    Feed(c, size_t(RenderScaleControl::kCalmWindowsToGrow - 1) * kWindow, 0.3 * kSlot);
    EXPECT_EQ(c.scale(), RenderScaleControl::kMinimum + RenderScaleControl::kStep);
    // A window over the slot in between starts the count again.
    RenderScaleControl d;
    Feed(d, 10 * kWindow, 30.0);
    Feed(d, 3 * kWindow, 0.3 * kSlot);
    Feed(d, kWindow, 0.9 * kSlot); // fits, but no headroom: the calm run is broken
    Feed(d, 3 * kWindow, 0.3 * kSlot);
    EXPECT_EQ(d.scale(), RenderScaleControl::kMinimum);
    Feed(d, kWindow, 0.3 * kSlot);
    EXPECT_EQ(d.scale(), RenderScaleControl::kMinimum + RenderScaleControl::kStep);
    // And full size again with the frames light enough.
    Feed(d, 40 * kWindow, 0.2 * kSlot);
    EXPECT_EQ(d.scale(), 1.0f);
}

TEST(RenderScaleTest, TheFramesJustAfterANewSceneDoNotCount) {
    constexpr size_t kSettle = size_t(RenderScaleControl::kSettleFrames);
    // A load's slow frames right after Settle: they neither step down nor end a window.
    RenderScaleControl c;
    Feed(c, kWindow - 1, 30.0);
    c.Settle(); // the partial window of slow frames before the load is dropped too
    Feed(c, kSettle, 60.0);
    Feed(c, kWindow - 1, 12.0);
    EXPECT_EQ(c.scale(), 1.0f);
    Feed(c, 1, 12.0);
    EXPECT_EQ(c.scale(), 1.0f);
    // Settling waits for paced frames: unpaced ones do not use it up.
    RenderScaleControl d;
    d.Settle();
    Feed(d, 5 * kWindow, 30.0, 0.0);
    Feed(d, kSettle - 1, 30.0);
    EXPECT_EQ(d.scale(), 1.0f);
    Feed(d, kWindow + 1, 30.0);
    EXPECT_EQ(d.scale(), 1.0f - RenderScaleControl::kStep) << "slow frames after settling still count";
    // And a run of calm windows towards a step up starts again after a new scene.
    RenderScaleControl e;
    Feed(e, 10 * kWindow, 30.0);
    ASSERT_EQ(e.scale(), RenderScaleControl::kMinimum);
    Feed(e, size_t(RenderScaleControl::kCalmWindowsToGrow - 1) * kWindow, 0.3 * kSlot);
    e.Settle();
    Feed(e, kSettle + kWindow, 0.3 * kSlot);
    EXPECT_EQ(e.scale(), RenderScaleControl::kMinimum);
}

TEST(RenderScaleTest, ScaledSidesRoundAndKeepAPixel) {
    EXPECT_EQ(engine::ScaledSize(540, 1.0f), 540);
    EXPECT_EQ(engine::ScaledSize(540, 0.5f), 270);
    EXPECT_EQ(engine::ScaledSize(959, 0.5f), 480);
    EXPECT_EQ(engine::ScaledSize(1, 0.5f), 1);
}

} // namespace
