#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/Engine.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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

uint32_t ReadLittleEndian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

/// The header of a plain WAV file: 16-bit PCM, mono or stereo, every chunk inside the file.
struct PcmWav {
    int channels = 0, frequency = 0;
    size_t dataOffset = 0, dataBytes = 0;
};

/// True when bytes is such a file (the game's own synthesised clips are). Anything else —
/// other encodings, odd layouts, damage — is left to the sound-file module and its messages.
bool ParsePcmWav(const std::vector<uint8_t>& bytes, PcmWav& out) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    bool sawFormat = false;
    size_t at = 12;
    while (bytes.size() - at >= 8) {
        const uint8_t* chunk = bytes.data() + at;
        size_t length = ReadLittleEndian(chunk + 4, 4);
        if (length > bytes.size() - at - 8) return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) return false;
            int format = int(ReadLittleEndian(chunk + 8, 2));
            out.channels = int(ReadLittleEndian(chunk + 10, 2));
            out.frequency = int(ReadLittleEndian(chunk + 12, 4));
            int bits = int(ReadLittleEndian(chunk + 22, 2));
            int blockAlign = int(ReadLittleEndian(chunk + 20, 2));
            if (format != 1 || bits != 16 || (out.channels != 1 && out.channels != 2) || out.frequency <= 0 ||
                blockAlign != 2 * out.channels)
                return false;
            sawFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!sawFormat || length % size_t(2 * out.channels) != 0) return false;
            out.dataOffset = at + 8;
            out.dataBytes = length;
            return true;
        }
        at += 8 + length + (length & 1);
    }
    return false;
}

} // namespace

const std::vector<float>& AudioClip::data() const {
    std::call_once(_convertOnce, [this] {
        if (_pcm16.empty()) return;
        _data.resize(_pcm16.size() / 2);
        for (size_t i = 0; i < _data.size(); ++i)
            _data[i] = float(int16_t(ReadLittleEndian(&_pcm16[2 * i], 2))) / 32768.0f;
        std::vector<uint8_t>().swap(_pcm16);
    });
    return _data;
}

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

    {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        PcmWav wav;
        if (in.good() || in.eof())
            if (ParsePcmWav(bytes, wav)) {
                std::shared_ptr<AudioClip> clip(new AudioClip());
                clip->_name = std::filesystem::path(path).stem().string();
                clip->_channels = wav.channels;
                clip->_frequency = wav.frequency;
                clip->_frames = int64_t(wav.dataBytes / size_t(2 * wav.channels));
                clip->_pcm16.assign(bytes.begin() + ptrdiff_t(wav.dataOffset),
                                    bytes.begin() + ptrdiff_t(wav.dataOffset + wav.dataBytes));
                clip->_serial = NextSerial();
                return clip;
            }
    }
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
