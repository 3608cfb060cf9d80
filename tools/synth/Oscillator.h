// Periodic waveforms for the synthesiser. The saw and square are band-limited with PolyBLEP
// corrections so that high notes do not alias into a harsh buzz.
#pragma once

namespace synth {

enum class Wave { Sine, Triangle, Saw, Square };

/// A phase-accumulating oscillator; the frequency may change every sample (glides, vibrato).
class Oscillator {
public:
    explicit Oscillator(Wave wave, double startPhase = 0.0) : _wave(wave), _phase(startPhase) {}

    /// The next sample in [-1, 1] at the given frequency (Hz, below half the sample rate).
    float Next(double hz);

private:
    Wave _wave;
    double _phase; ///< position in the current cycle, [0, 1)
};

/// The value of a waveform at a phase in cycles, for recipes that compute the phase themselves
/// (exactly periodic loops). `step` is the phase advance per sample, used to smooth
/// the discontinuities of saw and square.
float WaveAt(Wave wave, double phase, double step);

} // namespace synth
