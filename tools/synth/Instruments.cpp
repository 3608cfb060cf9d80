/*
 * Renders single notes and drum hits sample by sample, each into a fresh buffer. Every voice
 * multiplies a tone or noise source by a short attack ramp and a decay or held envelope. The
 * voices share no state, so they can be called in any order, and levels are left for the caller to
 * balance when mixing.
 */
#include "tools/synth/Instruments.h"

#include "tools/synth/Envelope.h"
#include "tools/synth/Filter.h"
#include "tools/synth/Noise.h"
#include "tools/synth/Oscillator.h"

#include <cmath>

namespace synth {

// The seconds argument must not be negative, because the sample count is unsigned. It only cuts
// the buffer; the decay speed comes from tau alone.
Buffer Chime(double hz, double seconds, double tau, double index, double ratio) {
    Buffer out(Samples(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = Seconds(i);
        // The modulation index decays faster than the tone, so the strike is bright and the
        // tail turns into a clean sine, as in a struck bar.
        double mod = index * ExpDecay(t, tau * 0.25) * std::sin(kTwoPi * hz * ratio * t);
        double carrier = std::sin(kTwoPi * hz * t + mod);
        double attack = std::min(1.0, t / 0.002);
        out[i] = static_cast<float>(carrier * attack * ExpDecay(t, tau));
    }
    return out;
}

Buffer Kick() {
    Buffer out(Samples(0.35));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = Seconds(i);
        double hz = 48.0 + 92.0 * ExpDecay(t, 0.035);
        // Phase is summed in cycles because the pitch moves: multiplying the current frequency by
        // t would bend the sweep. The pitch starts at 48 + 92 = 140 Hz.
        phase += hz / kSampleRate;
        double attack = std::min(1.0, t / 0.001);
        out[i] = static_cast<float>(std::sin(kTwoPi * phase) * attack * ExpDecay(t, 0.09));
    }
    return out;
}

Buffer Snare(std::uint32_t seed) {
    Buffer noise = WhiteNoise(Samples(0.22), seed);
    Filter(noise, Biquad::BandPass(2400.0, 0.6));
    Buffer out(noise.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = Seconds(i);
        double body = 0.6 * std::sin(kTwoPi * 190.0 * t) * ExpDecay(t, 0.035);
        double attack = std::min(1.0, t / 0.0008);
        out[i] = static_cast<float>(attack * (noise[i] * 1.6 * ExpDecay(t, 0.05) + body));
    }
    return out;
}

Buffer HiHat(double tau, std::uint32_t seed) {
    // Six time constants leave about 0.25 % of the level at the cut, so the end makes no audible
    // step.
    Buffer out = WhiteNoise(Samples(tau * 6.0), seed);
    Filter(out, Biquad::HighPass(7000.0));
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = Seconds(i);
        out[i] *= static_cast<float>(std::min(1.0, t / 0.0005) * ExpDecay(t, tau));
    }
    return out;
}

Buffer PadNote(double hz, double held) {
    const Adsr env{.attack = 0.12, .decay = 0.4, .sustain = 0.7, .release = 0.35};
    Buffer out(Samples(env.Length(held)));
    // Two saws 7 cents apart beat slowly against each other, which makes the chord shimmer.
    Oscillator a(Wave::Saw), b(Wave::Saw, 0.37);
    // At 440 Hz the second saw runs at about 441.8 Hz, giving just under two beats per second.
    double detune = std::pow(2.0, 7.0 / 1200.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double v = 0.5 * (a.Next(hz) + b.Next(hz * detune));
        out[i] = static_cast<float>(v * env.At(Seconds(i), held));
    }
    Filter(out, Biquad::LowPass(1300.0));
    return out;
}

Buffer BassNote(double hz, double held) {
    const Adsr env{.attack = 0.004, .decay = 0.18, .sustain = 0.55, .release = 0.06};
    // The buffer outlasts the held time by the 0.06 s release. A note held 0.1 s is still decaying
    // when let go, so it releases from about 0.76.
    Buffer out(Samples(env.Length(held)));
    Oscillator tri(Wave::Triangle), saw(Wave::Saw);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double v = 0.8 * tri.Next(hz) + 0.3 * saw.Next(hz);
        out[i] = static_cast<float>(v * env.At(Seconds(i), held));
    }
    Filter(out, Biquad::LowPass(700.0));
    return out;
}

} // namespace synth
