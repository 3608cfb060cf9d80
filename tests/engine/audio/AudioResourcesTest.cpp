// Clips as designer data: Resources gives AudioClip fields their clips by resource path,
// and a template's AudioSource comes up with its fields and plays on awake.
#include "tests/support/EngineTest.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Register.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Register.h"
#include "engine/scene/Resources.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <filesystem>

using namespace engine;
using audiotest::Sine;
using audiotest::WriteWav;

namespace {

// Like a game's data folder in miniature: clips and templates are written into a temporary asset
// root and fetched back through Resources, with audio on the Null backend.
class AudioResourcesTest : public testsupport::EngineTest {
protected:
    void Configure(EngineConfig& config) override { config.assetRoots = {assets.path()}; }
    void RegisterTypes() override {
        RegisterCoreTypes();
        // Registered in addition to the core and audio types, because these tests also build
        // objects from templates.
        RegisterSceneTypes();
        RegisterAudioTypes();
    }
    void InstallSubsystems(Engine& e) override { InstallAudio(e, AudioBackend::Null); }

    // Returns nothing so that ASSERT can be used. A failure leaves only this helper; the calling
    // test carries on.
    void WriteClipResource(const std::string& path, float seconds) {
        std::string file = assets.path() + "/resources/" + path + ".wav";
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        // The count is cut to whole frames: 0.25 s gives 5512.
        ASSERT_TRUE(WriteWav(file, Sine(int(seconds * 22050), 22050, 1), 1, 22050));
    }

    testsupport::TempDir assets;
};

TEST_F(AudioResourcesTest, LoadAssetFindsClipsByResourcePath) {
    WriteClipResource("Audio/EngineLoop", 0.5f);
    auto clip = Resources::LoadAsset<AudioClip>("Audio/EngineLoop");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "EngineLoop");
    // The clip from the first call is still held, and the second call must return that same
    // object.
    EXPECT_EQ(Resources::LoadAsset<AudioClip>("Audio/EngineLoop"), clip);

    LogCapture log;
    EXPECT_FALSE(Resources::LoadAsset<AudioClip>("Audio/Nope"));
    EXPECT_TRUE(log.Contains("resources/Audio/Nope.wav", LogType::Error));
}

// Follows a clip from a path in JSON to a field on a live component, then checks both settings of
// playOnAwake.
TEST_F(AudioResourcesTest, TemplateFieldsNameClipsByResourcePath) {
    WriteClipResource("Audio/Coin", 0.25f);
    std::string json = R"({"id": 1, "name": "Speaker", "components": [{"type": "AudioSource", "fields": {
        "clip": "Audio/Coin", "volume": 0.5, "pitch": 1.5, "loop": true, "mute": true, "playOnAwake": false}}]})";
    // The template is requested as "Speaker", without the folder or the extension, just as clips
    // are.
    std::string file = assets.path() + "/resources/Speaker.json";
    ASSERT_TRUE(FileUtil::WriteAtomic(file, json));
    GameObject* go = Instantiate(Resources::Load("Speaker"));
    ASSERT_NE(go, nullptr);
    auto* s = go->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    // The fields are read through this pointer next, so an unresolved clip has to stop the test
    // here.
    ASSERT_TRUE(s->clip);
    EXPECT_EQ(s->clip->name(), "Coin");
    EXPECT_FLOAT_EQ(s->volume, 0.5f);
    EXPECT_FLOAT_EQ(s->pitch, 1.5f);
    EXPECT_TRUE(s->loop);
    EXPECT_TRUE(s->mute);
    // The clip did load, so the silence comes from the flag and not from a missing sound.
    EXPECT_FALSE(s->isPlaying()) << "playOnAwake was off";

    // With playOnAwake (the default) the source starts as the object wakes.
    std::string awake =
        R"({"id": 1, "name": "Music", "components": [{"type": "AudioSource", "fields": {"clip": "Audio/Coin"}}]})";
    ASSERT_TRUE(FileUtil::WriteAtomic(assets.path() + "/resources/Music.json", awake));
    GameObject* music = Instantiate(Resources::Load("Music"));
    ASSERT_NE(music, nullptr);
    // No frame is stepped between Instantiate and this check, so playback must already have begun
    // when Instantiate returns.
    EXPECT_TRUE(music->GetComponent<AudioSource>()->isPlaying());
}

} // namespace
