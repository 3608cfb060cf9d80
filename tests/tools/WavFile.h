// Test helpers for the generated clips: loading a WAV through libsndfile and the measures
// the checks share (level, typical step, the jump at a loop's seam).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace cctest {

struct WavFile {
    bool ok = false;
    std::string error;
    int sampleRate = 0;
    int channels = 0;
    int format = 0;             ///< libsndfile format flags
    std::vector<float> samples; ///< the first channel, in [-1, 1]

    double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

WavFile ReadWav(const std::filesystem::path& path);

/// Root mean square of samples [begin, end).
double Rms(const std::vector<float>& x, std::size_t begin, std::size_t end);
/// Mean magnitude of the step from one sample to the next.
double MeanStep(const std::vector<float>& x);
/// Magnitude of the step from the last sample back to the first when the clip loops.
double SeamJump(const std::vector<float>& x);

/// The bytes of a file (empty when it cannot be read).
std::string ReadBytes(const std::filesystem::path& path);

} // namespace cctest
