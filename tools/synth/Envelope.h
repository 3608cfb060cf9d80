// Amplitude envelopes: the attack-decay-sustain-release shape of a note and a plain
// exponential decay for plucked and struck sounds.
#pragma once

namespace synth {

/// A note's loudness over time. Times in seconds, sustain level in [0, 1].
struct Adsr {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.1;

    /// Level at time t (seconds from note on) of a note held for `held` seconds; the release
    /// starts from whatever level the note had reached when it was let go.
    float At(double t, double held) const;
    /// Total length of the note including its release (seconds).
    double Length(double held) const { return held + release; }
};

/// exp(-t / tau) for t >= 0, 0 before: tau in seconds.
float ExpDecay(double t, double tau);

} // namespace synth
