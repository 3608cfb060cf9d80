// The one-shot effects: interface click, coin, level results, new item, confetti and the
// train horn.
// Each starts and ends on silence (short edge fades) so it can be played over anything.

#include "tools/synth/Clips.h"
#include "tools/synth/Envelope.h"
#include "tools/synth/Filter.h"
#include "tools/synth/Instruments.h"
#include "tools/synth/Mixing.h"
#include "tools/synth/Noise.h"
#include "tools/synth/Oscillator.h"

#include <cmath>

namespace synth {

namespace {

// A one-shot echo: copies `taps` times, each `delay` seconds later and `feedback` as loud,
// cut at the end of the buffer.
void Echo(Buffer& buffer, double delay, float feedback, int taps) {
    Buffer dry = buffer;
    float gain = 1.0f;
    for (int tap = 1; tap <= taps; ++tap) {
        gain *= feedback;
        MixInto(buffer, dry, Samples(delay * tap), gain, false);
    }
}

// Places a note (MIDI number) of a chime at `start` seconds.
void AddChime(Buffer& out, double start, double note, double tau, double index, double ratio, float gain) {
    MixInto(out, Chime(NoteHz(note), Seconds(out.size()) - start, tau, index, ratio), Samples(start), gain,
            false);
}

} // namespace

Buffer RenderButtonClick() {
    // A crisp tick: a high ping, a softer body one octave and a bit lower, and a tiny burst of
    // noise for the "contact".
    Buffer out(Samples(0.06));
    Buffer contact = WhiteNoise(out.size(), 0xB770);
    Filter(contact, Biquad::BandPass(4200.0, 1.0));
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = Seconds(i);
        double ping = std::sin(kTwoPi * 2100.0 * t) * ExpDecay(t, 0.006);
        double body = 0.6 * std::sin(kTwoPi * 880.0 * t) * ExpDecay(t, 0.011);
        double tick = 0.8 * contact[i] * ExpDecay(t, 0.0015);
        out[i] = static_cast<float>(ping + body + tick);
    }
    FadeEdges(out, 0.0004, 0.01);
    Normalise(out, 0.8f);
    return out;
}

Buffer RenderCoin() {
    // The classic pickup: B5 for a moment, then up a fourth to E6 which rings out. One
    // oscillator changes frequency, so the phase runs on without a click at the step.
    Buffer out(Samples(0.42));
    const double step = 0.075;
    Oscillator square(Wave::Square), sine(Wave::Sine);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = Seconds(i);
        double hz = t < step ? NoteHz(83) : NoteHz(88);
        double level = t < step ? 0.75 : 0.75 + 0.25 * std::min(1.0, (t - step) / 0.004);
        if (t >= step) level *= ExpDecay(t - step, 0.11);
        double v = 0.45 * square.Next(hz) + 0.55 * sine.Next(hz);
        out[i] = static_cast<float>(v * level * std::min(1.0, t / 0.002));
    }
    Filter(out, Biquad::LowPass(7000.0));
    FadeEdges(out, 0.001, 0.03);
    Normalise(out, 0.8f);
    return out;
}

Buffer RenderLevelComplete() {
    // "Ta-da-da-daaa": a quick rising C major arpeggio landing on a full chord with a bass note.
    Buffer out(Samples(1.55));
    const double arpeggio[3] = {72, 76, 79}; // C5 E5 G5
    for (int k = 0; k < 3; ++k)
        AddChime(out, 0.11 * k, arpeggio[k], 0.16, 1.6, 2.0, 0.5f);
    const double land = 0.36;
    const double chord[4] = {79, 84, 88, 91}; // G5 C6 E6 G6
    for (double note : chord)
        AddChime(out, land, note, 0.55, 1.2, 2.0, 0.32f);
    AddChime(out, land, 60, 0.6, 0.8, 1.0, 0.45f);        // C4 underneath
    AddChime(out, land + 0.12, 96, 0.3, 2.5, 4.0, 0.12f); // a glint on top
    Echo(out, 0.12, 0.25f, 2);
    FadeEdges(out, 0.0005, 0.2);
    Normalise(out, 0.8f);
    return out;
}

Buffer RenderLevelFail() {
    // The "wah wah wah waaah" of a muted trombone: four falling semitones from G4, each a saw
    // through a resonant low-pass that opens and closes like a plunger mute; the last note
    // wobbles and sags.
    Buffer out(Samples(1.6));
    const double starts[4] = {0.0, 0.33, 0.66, 0.99};
    const double held[4] = {0.27, 0.27, 0.27, 0.42};
    for (int k = 0; k < 4; ++k) {
        const Adsr env{.attack = 0.03, .decay = 0.1, .sustain = 0.8, .release = k == 3 ? 0.17 : 0.05};
        Buffer note(Samples(env.Length(held[k])));
        Oscillator saw(Wave::Saw);
        Biquad mute = Biquad::LowPass(500.0, 3.0);
        for (std::size_t i = 0; i < note.size(); ++i) {
            double t = Seconds(i);
            double semis = 67.0 - k;
            if (k == 3) semis += 0.25 * std::sin(kTwoPi * 5.5 * t) - std::max(0.0, t - 0.2) * 2.0;
            double open = std::sin(std::numbers::pi * std::min(1.0, t / (held[k] + 0.02)));
            mute.SetLowPass(450.0 + 1500.0 * open, 3.0);
            note[i] = mute.Process(saw.Next(NoteHz(semis)) * env.At(t, held[k]));
        }
        MixInto(out, note, Samples(starts[k]), 0.5f, false);
    }
    FadeEdges(out, 0.0005, 0.05);
    Normalise(out, 0.75f);
    return out;
}

Buffer RenderNewItem() {
    // A sparkle: glassy chimes running up two octaves of C major, fast, with an echo and a
    // shimmer of high noise.
    Buffer out(Samples(0.95));
    const double notes[7] = {72, 76, 79, 84, 88, 91, 96};
    for (int k = 0; k < 7; ++k)
        AddChime(out, 0.05 * k, notes[k], 0.22, 2.2, 4.0, 0.35f);
    Buffer shimmer = WhiteNoise(out.size(), 0x5A1);
    Filter(shimmer, Biquad::HighPass(7500.0));
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = Seconds(i);
        out[i] += static_cast<float>(0.12 * shimmer[i] * std::min(1.0, t / 0.15) * ExpDecay(t, 0.18));
    }
    Echo(out, 0.09, 0.35f, 3);
    FadeEdges(out, 0.0005, 0.15);
    Normalise(out, 0.8f);
    return out;
}

Buffer RenderConfetti() {
    // A party popper: a sharp pop (a noise crack over a low thump), then the paper
    // streamers rustling down: short clicks of band-passed noise that thin out as they settle.
    Buffer out(Samples(1.2));
    Buffer crack = WhiteNoise(out.size(), 0xC0F7);
    Filter(crack, Biquad::HighPass(1800.0));
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = Seconds(i);
        double thump = std::sin(kTwoPi * (140.0 - 60.0 * std::min(1.0, t / 0.03)) * t) * ExpDecay(t, 0.018);
        out[i] = static_cast<float>(0.9 * crack[i] * ExpDecay(t, 0.006) + 0.7 * thump);
    }
    Buffer rustle = WhiteNoise(out.size(), 0x5EED);
    Filter(rustle, Biquad::BandPass(5200.0, 0.9));
    Noise when(0xF1A7);
    for (int k = 0; k < 70; ++k) {
        // Clicks crowd in just after the pop and spread out towards the end.
        double u = when.Range(0.0, 1.0);
        double start = 0.04 + 1.0 * u * u;
        double gain = 0.35 * (1.0 - 0.7 * u);
        std::size_t from = Samples(start), length = Samples(0.012);
        for (std::size_t i = 0; i < length && from + i < out.size(); ++i)
            out[from + i] += static_cast<float>(gain * rustle[from + i] * ExpDecay(Seconds(i), 0.003));
    }
    FadeEdges(out, 0.0005, 0.1);
    Normalise(out, 0.7f);
    return out;
}

Buffer RenderTrainHorn() {
    // A two-tone horn, high then low a minor third apart (F4, D4). Each note is two slightly
    // detuned reeds (saw and square) through a brassy low-pass, starting a little flat as the
    // air pressure builds.
    Buffer out(Samples(2.05));
    struct Blast {
        double start, held, note;
    };
    const Blast blasts[2] = {{0.0, 0.72, 65}, {0.8, 1.05, 62}};
    Noise air(0x7A1);
    for (const Blast& blast : blasts) {
        const Adsr env{.attack = 0.05, .decay = 0.2, .sustain = 0.85, .release = 0.12};
        Buffer note(Samples(env.Length(blast.held)));
        Oscillator saw(Wave::Saw), square(Wave::Square, 0.3);
        for (std::size_t i = 0; i < note.size(); ++i) {
            double t = Seconds(i);
            double bend = -0.6 * ExpDecay(t, 0.04);
            double hz = NoteHz(blast.note + bend);
            double v = 0.6 * saw.Next(hz) + 0.4 * square.Next(hz * 1.0015) + 0.06 * air.Next();
            note[i] = static_cast<float>(v * env.At(t, blast.held));
        }
        Filter(note, Biquad::LowPass(1900.0, 1.1));
        Filter(note, Biquad::HighPass(150.0));
        MixInto(out, note, Samples(blast.start), 0.5f, false);
    }
    Saturate(out, 1.8f);
    FadeEdges(out, 0.0005, 0.05);
    Normalise(out, 0.8f);
    return out;
}

} // namespace synth
