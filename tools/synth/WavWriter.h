// Writes rendered clips to disk through libsndfile as 16-bit mono WAV at the synthesiser's
// sample rate.
#pragma once

#include "tools/synth/Dsp.h"

#include <filesystem>
#include <string>

namespace synth {

struct WriteResult {
    bool ok = true;
    /// What went wrong, naming the file; empty on success.
    std::string message;
};

/// Writes the samples (clipped to [-1, 1]) to `path`. The file is written beside the target
/// and renamed into place, so a failed write never leaves a truncated clip behind.
WriteResult WriteWav(const std::filesystem::path& path, const Buffer& samples);

} // namespace synth
