/*
 * Makes the audio tests' sounds in memory, so they need no sound files. Tone turns a length in
 * seconds into a frame count at 8 kHz and wraps the samples from Sine in a clip. WriteWav stores
 * such interleaved samples on disk.
 */
#include "tests/engine/audio/AudioTestSupport.h"

#include <sndfile.h>

#include <cmath>

namespace audiotest {

std::vector<float> Sine(int frames, int rate, int channels) {
    std::vector<float> s(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[size_t(i) * size_t(channels) + size_t(c)] =
                0.5f * std::sin(2.0f * 3.14159265f * 440.0f * float(i) / float(rate));
    return s;
}

std::shared_ptr<engine::AudioClip> Tone(float seconds, int channels, std::string name) {
    const int rate = 8000;
    // Rounded, since a float product just under a whole number would otherwise lose a frame.
    int frames = int(std::lround(seconds * rate));
    return engine::AudioClip::Create(std::move(name), Sine(frames, rate, channels), channels, rate);
}

bool WriteWav(const std::string& path, const std::vector<float>& samples, int channels, int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    sf_count_t frames = sf_count_t(samples.size() / size_t(channels));
    bool ok = sf_writef_float(f, samples.data(), frames) == frames;
    // Closing comes first in the condition, so the file is closed even after a short write.
    return sf_close(f) == 0 && ok;
}

} // namespace audiotest
