// Loading clips: WAV files written here with libsndfile, by file and by resource path, and
// clear errors for missing or bad files.
#include "tests/support/EngineTest.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Register.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <filesystem>

using namespace engine;
using audiotest::Sine;
using audiotest::WriteWav;

namespace {

// Runs the engine with the Null audio backend and a temporary folder as its only asset root, so
// resource paths resolve to files the tests have written themselves.
class AudioClipTest : public testsupport::EngineTest {
protected:
    void Configure(EngineConfig& config) override { config.assetRoots = {assets.path()}; }
    void RegisterTypes() override {
        RegisterCoreTypes();
        RegisterAudioTypes();
    }
    void InstallSubsystems(Engine& e) override { InstallAudio(e, AudioBackend::Null); }

    /// Writes resources/<path>.wav under the asset root.
    std::string WriteClipResource(const std::string& path, float seconds, int channels = 1,
                                  int rate = 22050) {
        // Mirrors the lookup that AudioClip::Load makes: "Audio/EngineLoop" is read from
        // resources/Audio/EngineLoop.wav under the asset root.
        std::string file = assets.path() + "/resources/" + path + ".wav";
        // The path may contain folders, and they must exist before the WAV file can be created.
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        // The frame count is cut to a whole number: 0.5 s at 22050 gives 11025. EXPECT is used
        // because ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(WriteWav(file, Sine(int(seconds * rate), rate, channels), channels, rate));
        return file;
    }

    // As a member, it exists before Configure asks for its path and lasts as long as the fixture.
    testsupport::TempDir assets;
};

TEST_F(AudioClipTest, WavFileLoadsWithItsFormatAndSamples) {
    struct Row {
        int channels, rate, frames;
    };
    // A mono clip of about a quarter second, a stereo clip of a tenth, and one with no frames at
    // all, whose length must come out as 0.
    for (Row r : {Row{1, 22050, 5512}, Row{2, 44100, 4410}, Row{1, 8000, 0}}) {
        // Packs channels and rate into one number for failure messages: the stereo row shows as
        // 244100.
        SCOPED_TRACE(r.channels * 100000 + r.rate);
        // The rate is part of the name, so rows need different rates to get files of their own.
        std::string file = dataDir->File("clip" + std::to_string(r.rate) + ".wav");
        auto written = Sine(r.frames, r.rate, r.channels);
        ASSERT_TRUE(WriteWav(file, written, r.channels, r.rate));
        std::string error;
        auto clip = AudioClip::LoadFile(file, &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->name(), "clip" + std::to_string(r.rate));
        EXPECT_EQ(clip->channels(), r.channels);
        EXPECT_EQ(clip->frequency(), r.rate);
        // This counts frames, not single values: the stereo row has 4410 here but 8820 values in
        // data().
        EXPECT_EQ(clip->samples(), r.frames);
        EXPECT_NEAR(clip->length(), float(r.frames) / float(r.rate), 1e-6f);
        // The samples of a 16-bit PCM file are converted when first asked for.
        EXPECT_EQ(clip->decoded(), r.frames == 0);
        // Calling data() is what triggers the conversion, so the check that nothing is decoded yet
        // has to come before it. The empty clip counts as decoded from the start.
        ASSERT_EQ(clip->data().size(), written.size());
        EXPECT_TRUE(clip->decoded());
        // Spot-checks every 97th value; the step is odd, so stereo data is sampled in both
        // channels. The tolerance equals two steps of 16-bit audio, which leaves room for
        // rounding.
        for (size_t i = 0; i < written.size(); i += 97)
            EXPECT_NEAR(clip->data()[i], written[i], 1.0f / 16384);
    }
}

// Covers failures found on loading as well as one that shows only when the samples are read.
TEST_F(AudioClipTest, BadFilesGiveAnErrorNamingTheFile) {
    struct Row {
        const char* what;
        std::string file;
        const char* says;
    };
    std::string garbage = dataDir->File("garbage.wav");
    FileUtil::WriteAtomic(garbage, "RIFF\x10\x00\x00\x00WAVEjunkjunkjunk and more junk");
    std::string empty = dataDir->File("empty.wav");
    FileUtil::WriteAtomic(empty, "");
    std::string surround = dataDir->File("surround.wav");
    // A well-formed file that is turned down for its channel count alone.
    WriteWav(surround, std::vector<float>(6 * 100, 0.0f), 6, 8000);
    std::string truncated = dataDir->File("truncated.wav");
    WriteWav(truncated, Sine(8000, 8000, 1), 1, 8000);
    // 8000 mono frames of 16 bits take 16000 bytes, so after the cut the header announces far more
    // than the file holds.
    std::filesystem::resize_file(truncated, 4000);

    const std::vector<Row> rows = {
        {"missing", dataDir->File("nothing.wav"), "does not exist"},
        {"not a sound file", garbage, ""},
        {"empty", empty, ""},
        {"six channels", surround, "6 channels"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        std::string error;
        EXPECT_FALSE(AudioClip::LoadFile(r.file, &error));
        // The path must appear in the message for every kind of failure.
        EXPECT_NE(error.find(r.file), std::string::npos) << error;
        EXPECT_NE(error.find(r.says), std::string::npos) << error;
    }
    // A cut-off file loads what it has or fails with the file named, but never reads past.
    std::string error;
    // Either outcome is accepted, but a clip that does load must report fewer than the 8000 frames
    // written.
    auto cut = AudioClip::LoadFile(truncated, &error);
    if (cut)
        EXPECT_LT(cut->samples(), 8000);
    else
        EXPECT_NE(error.find(truncated), std::string::npos) << error;

    // Stays in place to the end of the test, so it also catches the error from the late read
    // below.
    LogCapture log;
    EXPECT_FALSE(AudioClip::LoadFile(garbage));
    EXPECT_TRUE(log.Contains(garbage, LogType::Error)) << "without an error string it logs";

    // Samples are read on first use: a file gone by then gives silence of the clip's length
    // and an error naming it, not a crash or a short buffer.
    std::string gone = dataDir->File("gone.wav");
    ASSERT_TRUE(WriteWav(gone, Sine(800, 8000, 2), 2, 8000));
    auto clip = AudioClip::LoadFile(gone, &error);
    ASSERT_TRUE(clip) << error;
    // The file must go after LoadFile has succeeded and before data() is first called, or the late
    // read would not be exercised.
    std::filesystem::remove(gone);
    // 800 frames in two channels make 1600 values. Asserting the size first keeps the index below
    // within bounds.
    ASSERT_EQ(clip->data().size(), size_t(1600));
    EXPECT_EQ(clip->data()[123], 0.0f);
    EXPECT_TRUE(log.Contains(gone, LogType::Error));
}

TEST_F(AudioClipTest, ResourcePathFindsTheClipInTheAssetRoots) {
    WriteClipResource("Audio/EngineLoop", 0.5f);
    auto clip = AudioClip::Load("Audio/EngineLoop");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "EngineLoop");
    EXPECT_NEAR(clip->length(), 0.5f, 1e-3f);
    // Compares pointers, not contents; the first clip is still held here, so the second load must
    // return the same object.
    EXPECT_EQ(AudioClip::Load("Audio/EngineLoop"), clip) << "shared while held";

    LogCapture log;
    EXPECT_FALSE(AudioClip::Load("Audio/Nope"));
    // The error gives the path with its resources folder and extension, not just the short name
    // asked for.
    EXPECT_TRUE(log.Contains("resources/Audio/Nope.wav", LogType::Error));
}

} // namespace
