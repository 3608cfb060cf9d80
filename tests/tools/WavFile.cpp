/*
 * Loads a clip through libsndfile and computes level and step measures on its samples. ReadWav
 * returns its outcome in the struct: ok and error tell whether samples is complete, so look at ok
 * before measuring. The measures return 0 for input too short to divide by or compare.
 */
#include "tests/tools/WavFile.h"

#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace cctest {

WavFile ReadWav(const std::filesystem::path& path) {
    WavFile wav;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        // With no handle to ask, libsndfile reports the last failed open when given null.
        wav.error = path.string() + ": " + sf_strerror(nullptr);
        return wav;
    }
    wav.sampleRate = info.samplerate;
    wav.channels = info.channels;
    wav.format = info.format;
    std::vector<float> frames(static_cast<std::size_t>(info.frames * info.channels));
    sf_count_t read = sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    wav.samples.reserve(static_cast<std::size_t>(read));
    // Frames are interleaved, so stepping by the channel count keeps the first channel: in stereo,
    // frame 3 is read from index 6.
    for (sf_count_t i = 0; i < read; ++i)
        wav.samples.push_back(frames[static_cast<std::size_t>(i * info.channels)]);
    // After a short read, samples still holds the frames that did arrive.
    wav.ok = read == info.frames;
    if (!wav.ok) wav.error = path.string() + ": short read";
    return wav;
}

double Rms(const std::vector<float>& x, std::size_t begin, std::size_t end) {
    if (end <= begin) return 0.0;
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return std::sqrt(sum / static_cast<double>(end - begin));
}

double MeanStep(const std::vector<float>& x) {
    if (x.size() < 2) return 0.0;
    double sum = 0.0;
    for (std::size_t i = 1; i < x.size(); ++i)
        sum += std::fabs(x[i] - x[i - 1]);
    return sum / static_cast<double>(x.size() - 1);
}

double SeamJump(const std::vector<float>& x) {
    return x.empty() ? 0.0 : std::fabs(x.front() - x.back());
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace cctest
