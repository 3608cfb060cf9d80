// Sound file decoding (libsndfile), built into its own platform module so that only a run
// that reads a sound file maps libsndfile and its codecs. Internal to engine/audio.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct SoundFileData {
    /// Interleaved, -1..1.
    std::vector<float> samples;
    int channels = 0;
    /// Sample frames per second.
    int frequency = 0;
};

/// Reads the whole file (WAV, or any format libsndfile reads; mono or stereo). False with
/// *error set to the reason (without the file's name) when it cannot be read, has another
/// channel count, or the decoding module is missing.
bool ReadSoundFile(const std::string& path, SoundFileData& out, std::string* error);

} // namespace engine
