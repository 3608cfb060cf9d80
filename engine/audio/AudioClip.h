// AudioClip: a sound loaded whole into memory (the game's clips are short WAV files that the
// build synthesises into <assetRoot>/resources/Audio/). A designer field of type
// std::shared_ptr<AudioClip> names a clip by its resource path, e.g. "Audio/EngineLoop" for
// resources/Audio/EngineLoop.wav. Clips are shared and immutable once loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    /// A clip from samples in memory (interleaved, -1..1), e.g. a generated tone.
    /// channels is 1 or 2; frequency in Hz (samples per second per channel), > 0.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency);

    /// Reads a sound file (WAV, or any format libsndfile reads). On failure returns nullptr
    /// and puts a message naming the file and the problem in *error, or logs it as an error
    /// when error is null.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path, std::string* error = nullptr);

    /// The clip at resources/<resourcePath>.wav in the first asset root that has it
    /// (EngineConfig::assetRoots, in order). Loaded once while someone holds it. nullptr with
    /// a logged error when it is absent or unreadable.
    static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
    /// The file Load would read for a resource path, or "" when no asset root has it.
    static std::string FindResourceFile(std::string_view resourcePath);

    /// The file's name without folder and extension ("EngineLoop"), or the given name.
    const std::string& name() const { return _name; }
    /// 1 (mono) or 2 (stereo).
    int channels() const { return _channels; }
    /// Sample frames per second, Hz.
    int frequency() const { return _frequency; }
    /// Sample frames (one sample per channel each).
    int64_t samples() const { return _frames; }
    /// Duration in seconds.
    float length() const { return _frequency > 0 ? float(double(_frames) / _frequency) : 0.0f; }
    double lengthAsDouble() const { return _frequency > 0 ? double(_frames) / _frequency : 0.0; }
    /// Interleaved samples, -1..1. A 16-bit PCM WAV file's samples are read on the first
    /// call (runs on the null device never ask, and skip the work).
    const std::vector<float>& data() const;
    /// False while a loaded file's samples are still only in the file.
    bool decoded() const { return _pcmBytes == 0; }
    /// Unique per clip for the life of the process (device buffer caches key on it).
    uint64_t serial() const { return _serial; }

private:
    AudioClip() = default;
    std::string _name;
    int _channels = 1;
    int _frequency = 44100;
    int64_t _frames = 0;
    mutable std::vector<float> _data;
    /// Where a PCM WAV file keeps its 16-bit samples, until data() has read them.
    std::string _path;
    size_t _pcmOffset = 0;
    mutable size_t _pcmBytes = 0;
    mutable std::once_flag _convertOnce;
    uint64_t _serial = 0;
};

} // namespace engine
