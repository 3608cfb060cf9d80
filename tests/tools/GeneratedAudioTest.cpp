// The clips in <build>/assets/resources/Audio, checked the way the game and a player meet
// them: the format the audio back end expects, a plausible length, an audible but unclipped
// level, one-shots that start and stop on silence, and loops that wrap without a click.

#include "tests/tools/ClipTable.h"
#include "tests/tools/WavFile.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

using cctest::kExpectedClips;

std::filesystem::path ClipPath(std::string_view name) {
    return std::filesystem::path(CC_BUILD_DIR) / "assets/resources/Audio" / (std::string(name) + ".wav");
}

// A loop clicks when the step across its seam stands out from the steps inside it. Three
// times the mean step is above what these continuous signals do at a typical sample and far
// below the jump of a waveform cut mid-cycle.
bool WrapsCleanly(const std::vector<float>& x) {
    return cctest::SeamJump(x) <= 3.0 * cctest::MeanStep(x);
}

TEST(GeneratedAudio, EveryClipIsMono16Bit44kWithAPlausibleLengthAndLevel) {
    for (const auto& expected : kExpectedClips) {
        SCOPED_TRACE(std::string(expected.name));
        cctest::WavFile wav = cctest::ReadWav(ClipPath(expected.name));
        ASSERT_TRUE(wav.ok) << wav.error;
        EXPECT_EQ(wav.sampleRate, 44100);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV);
        EXPECT_EQ(wav.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
        EXPECT_GE(wav.Seconds(), expected.minSeconds);
        EXPECT_LE(wav.Seconds(), expected.maxSeconds);

        // Audible: louder than -34 dBFS overall (0.02 RMS).
        EXPECT_GT(cctest::Rms(wav.samples, 0, wav.samples.size()), 0.02);
        // Not squashed against full scale: under 0.1 % of samples at the rails.
        std::size_t railed = 0;
        for (float s : wav.samples)
            railed += std::fabs(s) >= 0.999f ? 1 : 0;
        EXPECT_LT(static_cast<double>(railed), 0.001 * static_cast<double>(wav.samples.size()));
    }
}

TEST(GeneratedAudio, OneShotsStartAndEndOnSilence) {
    for (const auto& expected : kExpectedClips) {
        if (expected.loops) continue;
        SCOPED_TRACE(std::string(expected.name));
        cctest::WavFile wav = cctest::ReadWav(ClipPath(expected.name));
        ASSERT_TRUE(wav.ok) << wav.error;
        ASSERT_FALSE(wav.samples.empty());
        EXPECT_LT(std::fabs(wav.samples.front()), 0.01f);
        EXPECT_LT(std::fabs(wav.samples.back()), 0.01f);
    }
}

TEST(GeneratedAudio, LoopsWrapWithoutAClickOrAGap) {
    for (const auto& expected : kExpectedClips) {
        if (!expected.loops) continue;
        SCOPED_TRACE(std::string(expected.name));
        cctest::WavFile wav = cctest::ReadWav(ClipPath(expected.name));
        ASSERT_TRUE(wav.ok) << wav.error;
        const std::vector<float>& x = wav.samples;
        EXPECT_TRUE(WrapsCleanly(x)) << "seam jump " << cctest::SeamJump(x) << ", mean step "
                                     << cctest::MeanStep(x);

        // A loop faded in and out would wrap without a click but dip at every repeat. Music
        // breathes, so the bar is low: the first and last 50 ms stay above -16 dB of the
        // clip's level, which a fade of a fifth of a second or longer does not.
        std::size_t edge = static_cast<std::size_t>(0.05 * wav.sampleRate);
        double rms = cctest::Rms(x, 0, x.size());
        EXPECT_GT(cctest::Rms(x, 0, edge), 0.15 * rms);
        EXPECT_GT(cctest::Rms(x, x.size() - edge, x.size()), 0.15 * rms);
    }
}

// The seam check must flag what a player would hear as a click: a 220 Hz tone cut a quarter of
// the way through a cycle, while the same tone cut on whole cycles passes.
TEST(GeneratedAudio, SeamCheckFlagsAToneCutMidCycle) {
    auto tone = [](double cycles) {
        std::size_t n = static_cast<std::size_t>(std::lround(cycles * 44100.0 / 220.0));
        std::vector<float> x(n);
        for (std::size_t i = 0; i < n; ++i)
            x[i] = static_cast<float>(
                0.5 * std::sin(2.0 * std::numbers::pi * 220.0 * static_cast<double>(i) / 44100.0));
        return x;
    };
    EXPECT_TRUE(WrapsCleanly(tone(220.0)));
    EXPECT_FALSE(WrapsCleanly(tone(220.25)));
}

} // namespace
