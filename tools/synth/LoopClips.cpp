// The looping ambience clips: engine, tyre screech, fire and water jet. Each is built as one
// period of an endless signal: tones have a whole number of cycles in the loop, noise is a
// fixed buffer filtered as a loop, and events near the end ring on past the seam into the
// start. The loop's last sample therefore flows into its first without a click.

#include "tools/synth/Clips.h"
#include "tools/synth/Envelope.h"
#include "tools/synth/Filter.h"
#include "tools/synth/Mixing.h"
#include "tools/synth/Noise.h"

#include <cmath>

namespace synth {

namespace {

// Band-limited noise of one loop's length, filtered around the loop.
Buffer LoopedNoise(std::size_t count, std::uint32_t seed, Biquad a, Biquad b) {
    Buffer out = WhiteNoise(count, seed);
    FilterLooped(out, a);
    FilterLooped(out, b);
    return out;
}

// One slow "breathing" gain curve per loop: a smoothed noise buffer mapped to [lo, 1].
Buffer LoopedSwell(std::size_t count, std::uint32_t seed, double hz, float lo) {
    Buffer out = LoopedNoise(count, seed, Biquad::LowPass(hz), Biquad::LowPass(hz));
    Normalise(out, 1.0f);
    for (float& s : out)
        s = lo + (1.0f - lo) * 0.5f * (s + 1.0f);
    return out;
}

} // namespace

Buffer RenderEngineLoop() {
    // A four-cylinder idle: 60 firing pulses a second (735 samples apart, 60 per loop), each a
    // damped thump of the exhaust's resonances. The cylinders differ slightly in strength, which
    // gives the 15 Hz lope of a real engine; the game raises the pitch with engine speed.
    const std::size_t n = Samples(1.0);
    const int pulses = 60;
    const float cylinderGain[4] = {1.0f, 0.9f, 0.96f, 0.86f};
    Noise noise(0xE61E);
    Buffer out(n, 0.0f);
    for (int k = 0; k < pulses; ++k) {
        Buffer pulse(Samples(0.05));
        Buffer grit = WhiteNoise(pulse.size(), 0x1000u + static_cast<std::uint32_t>(k));
        Filter(grit, Biquad::LowPass(1500.0));
        for (std::size_t i = 0; i < pulse.size(); ++i) {
            double t = Seconds(i);
            double attack = std::min(1.0, t / 0.0015);
            double body = std::sin(kTwoPi * 160.0 * t) * ExpDecay(t, 0.008);
            double bark = 0.8 * std::sin(kTwoPi * 470.0 * t) * ExpDecay(t, 0.004);
            double rasp = 0.9 * grit[i] * ExpDecay(t, 0.006);
            pulse[i] = static_cast<float>(attack * (body + bark + rasp));
        }
        float gain = cylinderGain[k % 4] * static_cast<float>(noise.Range(0.94, 1.0));
        MixInto(out, pulse, static_cast<std::size_t>(k) * n / pulses, gain, true);
    }
    // A steady hum under the pulses: the firing frequency and its octave (whole cycles per loop).
    for (std::size_t i = 0; i < n; ++i) {
        double t = Seconds(i);
        out[i] +=
            static_cast<float>(0.12 * std::sin(kTwoPi * 60.0 * t) + 0.08 * std::sin(kTwoPi * 120.0 * t));
    }
    // Phone speakers reproduce little below 200 Hz, so the character lives in the mids; the
    // high-pass only removes the pulses' DC offset.
    FilterLooped(out, Biquad::LowPass(2000.0));
    FilterLooped(out, Biquad::HighPass(40.0));
    Saturate(out, 1.4f);
    Normalise(out, 0.8f);
    return out;
}

Buffer RenderTyreScreech() {
    // A rubber squeal near 1.1 kHz whose pitch wanders, over a band of road hiss. The vibrato
    // is a sum of sines at whole-Hz rates, so the phase integral
    //   phase(t) = f0 t + sum a (1 - cos(2 pi m t)) / (2 pi m)
    // is an exact whole number of cycles at the end of the one-second loop.
    const std::size_t n = Samples(1.0);
    const double f0 = 1120.0;
    const double vibrato[3][2] = {{38.0, 6.0}, {22.0, 11.0}, {14.0, 17.0}}; // depth Hz, rate Hz
    Buffer hiss = LoopedNoise(n, 0x7E5, Biquad::BandPass(2900.0, 0.8), Biquad::HighPass(900.0));
    Buffer road = LoopedNoise(n, 0x7E6, Biquad::LowPass(350.0), Biquad::LowPass(350.0));
    Normalise(hiss, 1.0f);
    Normalise(road, 1.0f);
    Buffer out(n);
    for (std::size_t i = 0; i < n; ++i) {
        double t = Seconds(i);
        double phase = f0 * t;
        for (const auto& v : vibrato)
            phase += v[0] * (1.0 - std::cos(kTwoPi * v[1] * t)) / (kTwoPi * v[1]);
        double p = kTwoPi * phase;
        double tone = std::sin(p) + 0.35 * std::sin(2.0 * p) + 0.12 * std::sin(3.0 * p);
        // The squeal chatters as the tyre grips and slips (9 and 4 Hz, whole cycles per loop).
        double chatter = 0.72 + 0.18 * std::sin(kTwoPi * 9.0 * t) + 0.1 * std::sin(kTwoPi * 4.0 * t + 1.0);
        out[i] = static_cast<float>(0.55 * tone * chatter + 0.35 * hiss[i] + 0.25 * road[i]);
    }
    Normalise(out, 0.75f);
    return out;
}

Buffer RenderFireCrackle() {
    // A low roar of the flames with a flicker, plus many short snaps of burning wood at random
    // (seeded) places; most snaps are small, a few are loud, as with real embers.
    const std::size_t n = Samples(2.0);
    Buffer roar = LoopedNoise(n, 0xF12E, Biquad::LowPass(320.0), Biquad::LowPass(320.0));
    Buffer flicker = LoopedSwell(n, 0xF12F, 6.0, 0.45f);
    Buffer air = LoopedNoise(n, 0xF130, Biquad::BandPass(4500.0, 0.7), Biquad::HighPass(2000.0));
    Normalise(roar, 1.0f);
    Normalise(air, 1.0f);
    Buffer out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = 0.42f * roar[i] * flicker[i] + 0.05f * air[i];

    Noise pick(0xC4AC);
    const int snaps = 110;
    for (int k = 0; k < snaps; ++k) {
        std::size_t at = static_cast<std::size_t>(pick.Range(0.0, static_cast<double>(n)));
        double size = pick.Range(0.0, 1.0);
        double gain = 0.08 + 0.9 * size * size * size;
        double tau = pick.Range(0.0004, 0.0018);
        double centre = pick.Range(1200.0, 5000.0);
        Buffer snap = WhiteNoise(Samples(tau * 8.0), 0x5000u + static_cast<std::uint32_t>(k));
        for (std::size_t i = 0; i < snap.size(); ++i)
            snap[i] *= ExpDecay(Seconds(i), tau);
        Filter(snap, Biquad::BandPass(centre, 1.4));
        MixInto(out, snap, at, static_cast<float>(gain * 2.5), true);
    }
    Normalise(out, 0.8f);
    return out;
}

Buffer RenderWaterJet() {
    // A hose jet: broad hiss, a splashing band that swells irregularly, and a low rush of the
    // water mass, all periodic over the two-second loop.
    const std::size_t n = Samples(2.0);
    Buffer hiss = LoopedNoise(n, 0xA7E1, Biquad::HighPass(700.0), Biquad::LowPass(7500.0));
    Buffer splash = LoopedNoise(n, 0xA7E2, Biquad::BandPass(1700.0, 0.9), Biquad::LowPass(4000.0));
    Buffer rush = LoopedNoise(n, 0xA7E3, Biquad::LowPass(220.0), Biquad::LowPass(220.0));
    Buffer swell = LoopedSwell(n, 0xA7E4, 9.0, 0.35f);
    Normalise(hiss, 1.0f);
    Normalise(splash, 1.0f);
    Normalise(rush, 1.0f);
    Buffer out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = 0.5f * hiss[i] + 0.4f * splash[i] * swell[i] + 0.25f * rush[i];
    Normalise(out, 0.7f);
    return out;
}

} // namespace synth
