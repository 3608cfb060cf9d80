/*
 * Writes to a temporary sibling, checks both the sample count and the close, and only then renames
 * it to the target.
 */
#include "tools/synth/WavWriter.h"

#include <sndfile.h>

#include <system_error>

namespace synth {

WriteResult WriteWav(const std::filesystem::path& path, const Buffer& samples) {
    std::filesystem::path temp = path;
    // "Horn.wav" becomes "Horn.wav.part" in the same folder, which keeps the rename within one
    // directory.
    temp += ".part";

    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(temp.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return {false, "cannot open '" + temp.string() + "' for writing: " + sf_strerror(nullptr)};

    // Without this, samples beyond full scale could wrap round to the opposite sign in the 16-bit
    // conversion.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    sf_count_t count = static_cast<sf_count_t>(samples.size());
    sf_count_t written = sf_writef_float(file, samples.data(), count);
    std::string error = written == count ? std::string() : sf_strerror(file);
    // The close comes first in the condition, so the file is closed even when an earlier write
    // error is kept as the message.
    if (sf_close(file) != 0 && error.empty()) error = "closing failed";
    std::error_code ec;
    if (!error.empty()) {
        std::filesystem::remove(temp, ec);
        return {false, "cannot write '" + path.string() + "': " + error};
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) return {false, "cannot move '" + temp.string() + "' to '" + path.string() + "': " + ec.message()};
    return {};
}

} // namespace synth
