// Second-order IIR filters (the RBJ audio-cookbook designs) and helpers to run them over a
// buffer, including over a loop so that the filtered loop still wraps seamlessly.
#pragma once

#include "tools/synth/Dsp.h"

namespace synth {

/// A biquad filter in transposed direct form II. Cut-offs in Hz, q is the resonance
/// (0.707 is flat, higher rings).
class Biquad {
public:
    static Biquad LowPass(double hz, double q = 0.7071);
    static Biquad HighPass(double hz, double q = 0.7071);
    /// Band-pass with unity gain at the centre frequency.
    static Biquad BandPass(double hz, double q);

    /// Re-tunes in place, keeping the state (for sweeps).
    void SetLowPass(double hz, double q = 0.7071);
    void SetBandPass(double hz, double q);

    float Process(float x);
    void Reset() { _z1 = _z2 = 0.0; }

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);

    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _z1 = 0, _z2 = 0;
};

/// Runs the filter over the buffer from rest (one-shot sounds).
void Filter(Buffer& buffer, Biquad filter);

/// Treats the buffer as one period of an endless loop: a first pass brings the filter to the
/// state it has at the loop's end, the second pass writes the output. The result is one period
/// of the filtered endless signal, so its last sample flows into its first.
void FilterLooped(Buffer& buffer, Biquad filter);

} // namespace synth
