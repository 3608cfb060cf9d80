/*
 * Finds, loads and shares sound clips, putting off the reading of samples where it can. Load turns
 * a resource path into a file, looks in the cache and otherwise calls LoadFile. For a plain 16-bit
 * PCM WAV, LoadFile parses the header alone and remembers where the samples lie, and the first
 * call of data reads and converts them; other files are decoded at once and go through Create. The
 * cache holds weak pointers, so it does not keep a clip alive by itself.
 */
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

// Starts at 1, so a clip that was given a serial never has the field's default of 0; the atomic
// counter keeps serials distinct across threads.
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
    // The last byte goes in first and ends up highest: bytes 44 AC 00 00 (hex) give 0xAC44, which
    // is 44100.
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

/// The header of a plain WAV file: 16-bit PCM, mono or stereo, every chunk inside the file.
struct PcmWav {
    int channels = 0, frequency = 0;
    size_t dataOffset = 0, dataBytes = 0;
};

/// True when a file of fileSize bytes that starts with bytes is such a file (the game's own
/// synthesised clips are), with every chunk before the samples inside bytes. Anything else —
/// other encodings, odd layouts, damage — is left to the sound-file module and its messages.
bool ParsePcmWav(const std::vector<uint8_t>& bytes, size_t fileSize, PcmWav& out) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    bool sawFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        size_t length = ReadLittleEndian(chunk + 4, 4);
        if (std::memcmp(chunk, "data", 4) == 0) {
            // The samples may run past bytes but not past the file. The format chunk must have
            // come first, as channels is needed to check for whole frames: in stereo the length
            // must be a multiple of 4.
            if (!sawFormat || length > fileSize - at - 8 || length % size_t(2 * out.channels) != 0)
                return false;
            out.dataOffset = at + 8;
            out.dataBytes = length;
            return true;
        }
        // Together with the 16-byte minimum below, this keeps the format reads, which end at chunk
        // + 24, inside bytes.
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
        }
        // Chunks are padded to an even size: a length of 5 moves on by 8 + 5 + 1 = 14.
        at += 8 + length + (length & 1);
    }
    return false;
}

} // namespace

const std::vector<float>& AudioClip::data() const {
    // call_once makes the conversion happen a single time even when several threads ask at first,
    // and the others wait for it to finish.
    std::call_once(_convertOnce, [this] {
        if (_pcmBytes == 0) return;
        std::vector<uint8_t> pcm(_pcmBytes);
        std::ifstream in(_path, std::ios::binary);
        in.seekg(std::streamoff(_pcmOffset));
        in.read(reinterpret_cast<char*>(pcm.data()), std::streamsize(pcm.size()));
        // Filled with silence before the read is checked, so a failed read still leaves a buffer
        // that matches samples() and channels().
        _data.assign(size_t(_frames) * size_t(_channels), 0.0f);
        _pcmBytes = 0;
        if (!in) {
            Debug::LogError("Cannot read the samples of audio clip " + _path +
                            ": the file changed or went away since it was loaded; it plays silence");
            return;
        }
        // Two bytes make one signed sample: 00 40 (hex) is 16384, which becomes 0.5, and -32768
        // becomes -1.
        for (size_t i = 0; i < _data.size(); ++i)
            _data[i] = float(int16_t(ReadLittleEndian(&pcm[2 * i], 2))) / 32768.0f;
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
        // The header only; the samples are read when first asked for.
        std::error_code ec;
        size_t fileSize = size_t(std::filesystem::file_size(path, ec));
        std::ifstream in(path, std::ios::binary);
        // At most 4096 bytes are read, and none when the size is unknown; a header that does not
        // fit is left to ReadSoundFile below.
        std::vector<uint8_t> bytes(std::min<size_t>(ec ? 0 : fileSize, 4096));
        in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
        PcmWav wav;
        if (!ec && in && ParsePcmWav(bytes, fileSize, wav)) {
            std::shared_ptr<AudioClip> clip(new AudioClip());
            clip->_name = std::filesystem::path(path).stem().string();
            clip->_channels = wav.channels;
            clip->_frequency = wav.frequency;
            clip->_frames = int64_t(wav.dataBytes / size_t(2 * wav.channels));
            clip->_path = path;
            clip->_pcmOffset = wav.dataOffset;
            clip->_pcmBytes = wav.dataBytes;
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
    // The asset roots belong to the engine's configuration, so nothing is found without an engine.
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
    // An entry whose clip has been released fails to lock; the file is then loaded again and the
    // entry replaced. Failures are not stored, so a later call tries again.
    if (auto it = cache.find(file); it != cache.end())
        if (auto clip = it->second.lock()) return clip;
    auto clip = LoadFile(file);
    if (clip) cache[file] = clip;
    return clip;
}

} // namespace engine
