// Shared helpers of the audio tests: generated clips and WAV files written with libsndfile.
#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>
#include <vector>

namespace audiotest {

/// A sine tone of the given length (8 kHz, mono unless channels = 2).
std::shared_ptr<engine::AudioClip> Tone(float seconds, int channels = 1, std::string name = "Tone");

/// The samples of a 440 Hz sine at rate Hz, frames long, interleaved over channels.
std::vector<float> Sine(int frames, int rate, int channels);

/// Writes a 16-bit PCM WAV file; false when libsndfile cannot.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int channels, int rate);

} // namespace audiotest
