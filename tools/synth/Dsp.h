// Shared definitions of the sound synthesiser: the sample rate every clip is rendered at,
// the sample buffer type and the unit conversions the recipes use. Depends on the standard
// library only.
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace synth {

/// Samples per second of every clip (the game's audio runs at 44.1 kHz).
inline constexpr int kSampleRate = 44100;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

/// Mono samples in [-1, 1].
using Buffer = std::vector<float>;

/// Number of samples in a span of time (seconds), rounded to the nearest sample.
inline std::size_t Samples(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

/// Time (seconds) of a sample index.
inline double Seconds(std::size_t sample) {
    return static_cast<double>(sample) / kSampleRate;
}

/// Frequency (Hz) of a MIDI note number: 69 is A4 = 440 Hz, 60 is middle C.
inline double NoteHz(double midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

} // namespace synth
