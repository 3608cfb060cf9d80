// The background music: four bars at 105 beats a minute over C - G - Am - F, with a soft pad,
// a bass line, a chiming arpeggio and light drums. At 105 bpm a beat is exactly 25200
// samples, so the grid never drifts; every note is placed around the loop, and tails that ring
// past the end continue at the start, which makes the loop seamless.

#include "tools/synth/Clips.h"
#include "tools/synth/Instruments.h"
#include "tools/synth/Mixing.h"

namespace synth {

namespace {

constexpr std::size_t kBeat = 25200; // samples per beat at 105 bpm
constexpr std::size_t kEighth = kBeat / 2;
constexpr int kBars = 4;
constexpr int kBeatsPerBar = 4;

struct Chord {
    int bass;   ///< root for the bass line (MIDI)
    int pad[3]; ///< the held voicing, kept close from chord to chord
    int arp[4]; ///< chord tones the arpeggio walks over
};

// C, G, Am, F: the voicings share notes so the pad moves smoothly.
const Chord kChords[kBars] = {
    {48, {60, 64, 67}, {67, 72, 76, 79}},
    {43, {59, 62, 67}, {67, 71, 74, 79}},
    {45, {60, 64, 69}, {69, 72, 76, 81}},
    {41, {60, 65, 69}, {69, 72, 77, 81}},
};

double BeatSeconds(double beats) {
    return beats * static_cast<double>(kBeat) / kSampleRate;
}

} // namespace

Buffer RenderBackgroundMusic() {
    const std::size_t n = kBeat * kBeatsPerBar * kBars;
    Buffer pad(n, 0.0f), bass(n, 0.0f), arp(n, 0.0f), drums(n, 0.0f);

    // Bass steps in eighths: root, root, octave, fifth.
    const struct {
        int eighth, interval;
        double length;
    } bassLine[4] = {{0, 0, 1.4}, {3, 0, 0.8}, {4, 12, 0.8}, {6, 7, 1.6}};
    // The arpeggio walks up and back down the chord once a bar.
    const int arpOrder[8] = {0, 1, 2, 3, 2, 1, 0, 1};

    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = kChords[bar];
        std::size_t barStart = static_cast<std::size_t>(bar) * kBeatsPerBar * kBeat;
        for (int note : chord.pad)
            MixInto(pad, PadNote(NoteHz(note), BeatSeconds(3.85)), barStart, 0.1f, true);
        for (const auto& step : bassLine) {
            Buffer note = BassNote(NoteHz(chord.bass + step.interval), BeatSeconds(step.length * 0.5));
            MixInto(bass, note, barStart + step.eighth * kEighth, 0.4f, true);
        }
        for (int e = 0; e < 8; ++e) {
            Buffer note = Chime(NoteHz(chord.arp[arpOrder[e]]), 0.6, 0.17, 0.9, 2.0);
            // Lean on the off-beats a little, which keeps the pattern bouncing.
            MixInto(arp, note, barStart + e * kEighth, e % 2 == 1 ? 0.2f : 0.16f, true);
        }
        for (int beat = 0; beat < kBeatsPerBar; ++beat) {
            std::size_t at = barStart + beat * kBeat;
            std::uint32_t seed = static_cast<std::uint32_t>(bar * 16 + beat);
            if (beat % 2 == 0)
                MixInto(drums, Kick(), at, 0.4f, true);
            else
                MixInto(drums, Snare(0x5200u + seed), at, 0.13f, true);
            MixInto(drums, HiHat(0.02, 0x4400u + seed), at, 0.05f, true);
            MixInto(drums, HiHat(0.03, 0x4800u + seed), at + kEighth, 0.08f, true);
        }
    }
    // A dotted-eighth echo on the arpeggio, around the loop, for a sense of space.
    LoopedEcho(arp, kEighth * 3 / 2, 0.3f, 3);

    Buffer out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = pad[i] + bass[i] + arp[i] + drums[i];
    Normalise(out, 0.9f);
    Saturate(out, 1.2f);
    Normalise(out, 0.7f);
    return out;
}

} // namespace synth
