// The sound-file platform module: libsndfile reads a whole file into memory.
#include "engine/audio/SoundFile.h"

#include <sndfile.h>

#include <cstdint>

// Writes to out only after the whole file has been read, so a failure leaves it untouched. Every
// failure writes through error, which must not be null.
extern "C" bool cc_sound_file_read(const char* path, engine::SoundFileData* out, std::string* error) {
    auto fail = [&](const std::string& message) {
        *error = message;
        return false;
    };
    SF_INFO info{};
    SNDFILE* file = sf_open(path, SFM_READ, &info);
    if (!file) return fail(sf_strerror(nullptr));
    // Closes the file on every return below, after any failure message has been built from the
    // open handle.
    struct Closer {
        SNDFILE* f;
        ~Closer() { sf_close(f); }
    } closer{file};

    if (info.channels != 1 && info.channels != 2)
        return fail("it has " + std::to_string(info.channels) + " channels; clips must be mono or stereo");
    if (info.samplerate <= 0) return fail("its sample rate is " + std::to_string(info.samplerate));
    // Checked before the buffer is sized, since a negative count would turn into a huge size_t.
    if (info.frames < 0 || info.frames > int64_t(1) << 31) return fail("its length is out of range");

    std::vector<float> samples(size_t(info.frames) * size_t(info.channels));
    // Counts frames, not floats: 3 stereo frames fill 6 floats and return 3. An empty file
    // succeeds with no samples.
    sf_count_t read = info.frames > 0 ? sf_readf_float(file, samples.data(), info.frames) : 0;
    if (read != info.frames)
        return fail("only " + std::to_string(read) + " of " + std::to_string(info.frames) +
                    " sample frames could be read" +
                    (sf_error(file) ? std::string(" (") + sf_strerror(file) + ")" : std::string()));
    out->samples = std::move(samples);
    out->channels = info.channels;
    out->frequency = info.samplerate;
    return true;
}
