// The two loops: the truck engine's hum (its pitch follows the truck's speed in the game) and
// the music under a level.

#include "tools/sfx/Instruments.h"
#include "tools/sfx/SfxBuffer.h"
#include "tools/sfx/SoundEffects.h"

namespace scoop::sfx {
namespace {

constexpr double kPeak = 0.85;

// A diesel's idle: a low square and its octave, throbbing at the firing rate, over a rumble.
// Every tone is a whole number of cycles in the loop, and the noise is faded across its seam.
SoundEffect EngineHum() {
    constexpr double kLoop = 1.0, kFade = 0.25;
    SfxBuffer b(kLoop + kFade, 0xD1E5u);
    auto steady = [&](Voice v) {
        v.start = 0.0;
        v.length = kLoop + kFade;
        v.attack = 0.0;
        v.decayPower = 0;
        b.Add(v);
    };
    steady({.freqStart = 55.0, .freqEnd = 55.0, .amplitude = 0.4});
    steady({.freqStart = 55.0,
            .freqEnd = 55.0,
            .wave = Wave::Square,
            .amplitude = 0.35,
            .lowpass = 0.06,
            .tremoloRate = 27.0,
            .tremoloDepth = 0.35});
    steady({.freqStart = 110.0,
            .freqEnd = 110.0,
            .wave = Wave::Triangle,
            .amplitude = 0.22,
            .lowpass = 0.3,
            .tremoloRate = 27.0,
            .tremoloDepth = 0.2});
    steady({.freqStart = 165.0, .freqEnd = 165.0, .amplitude = 0.07});
    steady(
        {.wave = Wave::Noise, .amplitude = 0.3, .lowpass = 0.04, .tremoloRate = 13.0, .tremoloDepth = 0.5});
    b.MakeLoop(kFade);
    b.Normalize(kPeak);
    return {"EngineHum", b.ToPcm16(), b.SampleRate()};
}

// A light, sunny tune in C: eight bars at 100 beats a minute (I vi IV V I iii IV V), soft pads,
// a plucked bass and a plucked pentatonic melody, a brush of shaker. Rendered at a lower rate:
// it holds nothing high, and the loop is by far the largest sound.
SoundEffect Music() {
    constexpr int kRate = 11025;
    constexpr double kBeat = 0.6, kBar = 4 * kBeat, kLoop = 8 * kBar, kTail = 2.0;
    SfxBuffer b(kLoop + kTail, 0x3051Cu, kRate);

    struct Chord {
        double bass, notes[4];
    };
    constexpr double kA2 = 110.0, kF2 = 87.31, kG2 = 98.0, kE2 = 82.41, kC2 = 65.41;
    const Chord chords[8] = {
        {kC2 * 2, {kC4, kE4, kG4, 0}}, {kA2, {kA3, kC4, kE4, 0}},     {kF2, {kF3, kA3, kC4, 0}},
        {kG2, {kG3, kB3, kD4, 0}},     {kC2 * 2, {kC4, kE4, kG4, 0}}, {kE2, {kE3, kG3, kB3, 0}},
        {kF2, {kF3, kA3, kC4, 0}},     {kG2, {kG3, kB3, kD4, kF4}},
    };
    // Eighth notes of the melody, bar by bar; 0 is a rest.
    const double melody[8][8] = {
        {kE5, 0, kG5, 0, kA5, kG5, kE5, 0}, {kC5, 0, kE5, 0, kD5, kC5, kA4, 0},
        {kA4, 0, kC5, 0, kD5, 0, kC5, kA4}, {kG4, 0, 0, 0, kD5, 0, kB4, 0},
        {kE5, 0, kG5, 0, kC6, 0, kA5, kG5}, {kG5, 0, kE5, 0, kD5, 0, kE5, 0},
        {kC5, 0, kD5, 0, kE5, 0, kA5, 0},   {kG5, 0, 0, 0, kD5, 0, kB4, 0},
    };
    for (int bar = 0; bar < 8; ++bar) {
        const double t0 = bar * kBar;
        const Chord& c = chords[bar];
        for (double f : c.notes) {
            if (f > 0) Pad(b, t0, kBar + 0.3, f, 0.07);
        }
        for (int beat : {0, 2}) {
            b.Add({.start = t0 + beat * kBeat,
                   .length = 0.55,
                   .freqStart = c.bass,
                   .freqEnd = c.bass,
                   .wave = Wave::Triangle,
                   .amplitude = 0.32,
                   .attack = 0.006,
                   .decayPower = 2,
                   .lowpass = 0.5});
        }
        b.Add({.start = t0 + 3.5 * kBeat,
               .length = 0.25,
               .freqStart = c.bass * 2,
               .freqEnd = c.bass * 2,
               .wave = Wave::Triangle,
               .amplitude = 0.14,
               .attack = 0.006,
               .decayPower = 2,
               .lowpass = 0.5});
        for (int k = 0; k < 8; ++k) {
            const double at = t0 + k * kBeat / 2;
            if (melody[bar][k] > 0) Pluck(b, at, melody[bar][k], 0.2, 0.4);
            if (k % 2 == 1) Burst(b, at, 0.05, 0.035, 0.6, 2);
            if (k == 0 || k == 4) {
                b.Add({.start = at,
                       .length = 0.14,
                       .freqStart = 95.0,
                       .freqEnd = 45.0,
                       .amplitude = 0.22,
                       .attack = 0.003,
                       .decayPower = 2});
            }
        }
    }
    b.WrapTail(kLoop);
    b.Normalize(kPeak);
    return {"Music", b.ToPcm16(), b.SampleRate()};
}

}  // namespace

std::vector<SoundEffect> LoopSounds() {
    return {EngineHum(), Music()};
}

}  // namespace scoop::sfx
