// The committed vehicle pictures (assets/sprites/*Picture.png) still show what render-icon
// draws from the models now: each is drawn again under Xvfb and the two compared by rough
// statistics (how much the vehicle covers, where, and in which colours), not by bytes, so a
// different driver's rounding passes while an edited model with stale pictures does not.
#include "tests/support/EngineTest.h"
#include "tests/support/WindowShot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include <stb_image.h>

namespace {

struct Picture {
    const char* model;
    const char* file;
    int width, height;
};

// As the Makefile's `icons` target renders them.
const Picture kPictures[] = {
    {"Taxi", "TaxiPicture", 512, 256},           {"CraneTruck", "CraneTruckPicture", 512, 256},
    {"FireTruck", "FireTruckPicture", 512, 256}, {"TowTruck", "TowTruckPicture", 512, 256},
    {"Car", "CarHandlePicture", 120, 60},
};

struct Stats {
    int width = 0, height = 0;
    double coverage = 0;          // share of pixels the vehicle covers (alpha ≥ 128)
    double box[4] = {1, 1, 0, 0}; // covered pixels' bounds, as shares of the size (x0, y0, x1, y1)
    double mean[3] = {0, 0, 0};   // mean colour of the covered pixels
    bool cornersClear = true;
};

Stats Measure(const std::string& path) {
    Stats s;
    int n = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> px(stbi_load(path.c_str(), &s.width, &s.height, &n, 4),
                                                 stbi_image_free);
    if (!px) return {};
    long covered = 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const stbi_uc* p = px.get() + (size_t(y) * size_t(s.width) + size_t(x)) * 4;
            if (p[3] < 128) continue;
            ++covered;
            for (int c = 0; c < 3; ++c)
                s.mean[c] += p[c];
            s.box[0] = std::min(s.box[0], double(x) / s.width);
            s.box[1] = std::min(s.box[1], double(y) / s.height);
            s.box[2] = std::max(s.box[2], double(x + 1) / s.width);
            s.box[3] = std::max(s.box[3], double(y + 1) / s.height);
        }
    for (int c = 0; c < 3 && covered > 0; ++c)
        s.mean[c] /= double(covered);
    s.coverage = double(covered) / (double(s.width) * s.height);
    for (int x : {0, s.width - 1})
        for (int y : {0, s.height - 1})
            s.cornersClear =
                s.cornersClear && px.get()[(size_t(y) * size_t(s.width) + size_t(x)) * 4 + 3] == 0;
    return s;
}

TEST(VehiclePicturesTest, EachCommittedPictureMatchesWhatTheRendererDrawsNow) {
    testsupport::TempDir dir;
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.file);
        const std::string fresh = dir.File(std::string(p.file) + ".png");
        auto run = testsupport::RunUnderXvfb(std::string(RENDER_ICON_BIN) + " --model Models/" + p.model +
                                             " --width " + std::to_string(p.width) + " --height " +
                                             std::to_string(p.height) + " --out " + fresh);
        ASSERT_EQ(run.status, 0) << run.output;
        Stats now = Measure(fresh);
        Stats committed = Measure(std::string(CC_SPRITE_SOURCE_DIR) + "/" + p.file + ".png");
        ASSERT_EQ(committed.width, p.width) << "committed picture missing or resized: run `make icons`";
        ASSERT_EQ(committed.height, p.height);
        ASSERT_EQ(now.width, p.width);
        ASSERT_EQ(now.height, p.height);

        // A vehicle on a transparent background, as wide or as tall as the picture allows.
        EXPECT_TRUE(committed.cornersClear);
        EXPECT_GT(committed.coverage, 0.2);
        EXPECT_LT(committed.coverage, 0.8);
        EXPECT_GT(std::max(committed.box[2] - committed.box[0], committed.box[3] - committed.box[1]), 0.85);

        // The same vehicle, in the same place and colours (`make icons` redraws them).
        EXPECT_NEAR(now.coverage, committed.coverage, 0.02);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(now.box[k], committed.box[k], 0.03) << "bound " << k;
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(now.mean[c], committed.mean[c], 8.0) << "channel " << c;
    }
}

} // namespace
