#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/Engine.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"

#include <atomic>
#include <filesystem>
#include <map>

namespace engine {

namespace {

uint64_t NextSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

/// Shares clips loaded by resource path while anyone holds them.
std::map<std::string, std::weak_ptr<AudioClip>, std::less<>>& Cache() {
    return AudioState::Get().clips;
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency) {
    ENGINE_ASSERT(channels == 1 || channels == 2, "AudioClip::Create: channels must be 1 or 2");
    ENGINE_ASSERT(frequency > 0, "AudioClip::Create: frequency must be positive");
    ENGINE_ASSERT(samples.size() % size_t(channels) == 0,
                  "AudioClip::Create: samples must hold whole frames");
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    clip->_channels = channels;
    clip->_frequency = frequency;
    clip->_frames = int64_t(samples.size() / size_t(channels));
    clip->_data = std::move(samples);
    clip->_serial = NextSerial();
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& message) -> std::shared_ptr<AudioClip> {
        std::string text = "Cannot load audio clip " + path + ": " + message;
        if (error)
            *error = text;
        else
            Debug::LogError(text);
        return nullptr;
    };
    if (!FileUtil::Exists(path)) return fail("the file does not exist");

    SoundFileData data;
    std::string why;
    if (!ReadSoundFile(path, data, &why)) return fail(why);
    auto clip = Create(std::filesystem::path(path).stem().string(), std::move(data.samples), data.channels,
                       data.frequency);
    return clip;
}

std::string AudioClip::FindResourceFile(std::string_view resourcePath) {
    if (!Engine::Exists()) return "";
    for (const auto& root : Engine::Get().config().assetRoots) {
        std::string file = root + "/resources/" + std::string(resourcePath) + ".wav";
        if (FileUtil::Exists(file)) return file;
    }
    return "";
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
    std::string file = FindResourceFile(resourcePath);
    if (file.empty()) {
        std::string roots;
        if (Engine::Exists())
            for (const auto& r : Engine::Get().config().assetRoots)
                roots += (roots.empty() ? "" : ", ") + r;
        Debug::LogError("Audio clip \"" + std::string(resourcePath) + "\" not found: no resources/" +
                        std::string(resourcePath) + ".wav in the asset roots (" +
                        (roots.empty() ? "none" : roots) + ")");
        return nullptr;
    }
    // Keyed by the file, since the asset roots change from one engine to the next.
    auto& cache = Cache();
    if (auto it = cache.find(file); it != cache.end())
        if (auto clip = it->second.lock()) return clip;
    auto clip = LoadFile(file);
    if (clip) cache[file] = clip;
    return clip;
}

} // namespace engine
