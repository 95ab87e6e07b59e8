// The sounds that answer the player's taps and the truck's work, besides the game's own five.

#include "tools/sfx/Instruments.h"
#include "tools/sfx/SfxBuffer.h"
#include "tools/sfx/SoundEffects.h"

namespace scoop::sfx {
namespace {

constexpr double kPeak = 0.85;

SoundEffect Finish(const char* name, SfxBuffer& b) {
    b.Normalize(kPeak);
    return {name, b.ToPcm16(), b.SampleRate()};
}

// One note credited: a tiny bright ding, short enough to tick along a run of notes.
SoundEffect Coin() {
    SfxBuffer b(0.16, 0xC01Du);
    b.Add({.start = 0.0,
           .length = 0.14,
           .freqStart = kB6,
           .freqEnd = kB6,
           .amplitude = 0.45,
           .attack = 0.001,
           .decayPower = 3});
    b.Add({.start = 0.025,
           .length = 0.13,
           .freqStart = kE7,
           .freqEnd = kE7,
           .amplitude = 0.4,
           .attack = 0.001,
           .decayPower = 3});
    Burst(b, 0.0, 0.01, 0.12, 0.7);
    return Finish("Coin", b);
}

// A button: a short rising blip with a click on its front.
SoundEffect ButtonTap() {
    SfxBuffer b(0.08, 0x7A9u);
    b.Add({.start = 0.0,
           .length = 0.07,
           .freqStart = 880.0,
           .freqEnd = 1320.0,
           .amplitude = 0.5,
           .attack = 0.002,
           .decayPower = 3});
    b.Add({.start = 0.0,
           .length = 0.04,
           .freqStart = 1760.0,
           .freqEnd = 2200.0,
           .wave = Wave::Triangle,
           .amplitude = 0.12,
           .attack = 0.001,
           .decayPower = 3});
    Burst(b, 0.0, 0.008, 0.2, 0.6);
    return Finish("ButtonTap", b);
}

// A panel slides open: a soft upward whoosh that lands on a plucked note; closing is the same
// downwards.
SoundEffect Panel(const char* name, double from, double to, double note, double noteAt) {
    SfxBuffer b(0.26, 0x5EEDu);
    b.Add({.start = 0.0,
           .length = 0.2,
           .wave = Wave::Noise,
           .amplitude = 0.25,
           .attack = 0.07,
           .decayPower = 2,
           .lowpass = 0.12});
    b.Add({.start = 0.0,
           .length = 0.16,
           .freqStart = from,
           .freqEnd = to,
           .amplitude = 0.3,
           .attack = 0.03,
           .decayPower = 2});
    Pluck(b, noteAt, note, 0.45, 0.12);
    return Finish(name, b);
}

// A tap the game says no to: two dull buzzes, the second lower.
SoundEffect Refuse() {
    SfxBuffer b(0.3, 0xBADu);
    b.Add({.start = 0.0,
           .length = 0.09,
           .freqStart = 196.0,
           .freqEnd = 190.0,
           .wave = Wave::Square,
           .amplitude = 0.5,
           .attack = 0.004,
           .decayPower = 1,
           .lowpass = 0.18});
    b.Add({.start = 0.13,
           .length = 0.13,
           .freqStart = 175.0,
           .freqEnd = 150.0,
           .wave = Wave::Square,
           .amplitude = 0.5,
           .attack = 0.004,
           .decayPower = 1,
           .lowpass = 0.18});
    b.Add({.start = 0.0,
           .length = 0.26,
           .freqStart = 98.0,
           .freqEnd = 80.0,
           .amplitude = 0.25,
           .attack = 0.01,
           .decayPower = 2});
    return Finish("Refuse", b);
}

// The crusher biting into a piece: a low thump under a grinding crackle.
SoundEffect UnloadCrunch() {
    SfxBuffer b(0.42, 0xC2C4u);
    b.Add({.start = 0.0,
           .length = 0.2,
           .freqStart = 120.0,
           .freqEnd = 45.0,
           .amplitude = 0.6,
           .attack = 0.003,
           .decayPower = 2});
    b.Add({.start = 0.01,
           .length = 0.36,
           .wave = Wave::Noise,
           .amplitude = 0.45,
           .attack = 0.01,
           .decayPower = 2,
           .lowpass = 0.45,
           .tremoloRate = 38.0,
           .tremoloDepth = 0.9});
    Burst(b, 0.0, 0.12, 0.35, 0.08);
    b.Add({.start = 0.05,
           .length = 0.3,
           .freqStart = 70.0,
           .freqEnd = 60.0,
           .wave = Wave::Square,
           .amplitude = 0.12,
           .attack = 0.02,
           .decayPower = 2,
           .lowpass = 0.05,
           .tremoloRate = 22.0,
           .tremoloDepth = 0.7});
    return Finish("UnloadCrunch", b);
}

// The level is won (its second star opens the next): a brass call, a held major chord, bells
// and a cymbal's swell.
SoundEffect LevelFanfare() {
    SfxBuffer b(2.1, 0xFA4Fu);
    Brass(b, 0.00, 0.11, kG4, 0.35, 1, 0.0);
    Brass(b, 0.13, 0.11, kG4, 0.35, 1, 0.0);
    Brass(b, 0.26, 0.11, kG4, 0.35, 1, 0.0);
    Brass(b, 0.39, 0.5, kC5, 0.4, 1, 0.004);
    Brass(b, 0.39, 0.5, kE4, 0.2, 1, 0.0);
    Brass(b, 0.92, 1.15, kC5, 0.32, 1, 0.006);
    Brass(b, 0.92, 1.15, kE5, 0.28, 1, 0.006);
    Brass(b, 0.92, 1.15, kG5, 0.3, 1, 0.006);
    Brass(b, 0.92, 1.15, kC3, 0.25, 1, 0.0);
    const double bells[] = {kC6, kE6, kG6, kC7};
    for (int i = 0; i < 4; ++i) Bell(b, 0.92 + 0.07 * i, bells[i], 0.14, 0.9);
    b.Add({.start = 0.88,
           .length = 1.2,
           .wave = Wave::Noise,
           .amplitude = 0.1,
           .attack = 0.05,
           .decayPower = 2,
           .lowpass = 0.85});
    return Finish("LevelFanfare", b);
}

// A star earned: a quick rising sparkle.
SoundEffect StarChime() {
    SfxBuffer b(0.7, 0x57A2u);
    const double notes[] = {kE6, kG6, kB6, kE7};
    for (int i = 0; i < 4; ++i) Bell(b, 0.05 * i, notes[i], 0.3, 0.6 - 0.05 * i);
    b.Add({.start = 0.0,
           .length = 0.5,
           .wave = Wave::Noise,
           .amplitude = 0.05,
           .attack = 0.02,
           .decayPower = 3,
           .lowpass = 0.9});
    return Finish("StarChime", b);
}

}  // namespace

std::vector<SoundEffect> FeedbackSounds() {
    return {
        Coin(),
        ButtonTap(),
        Panel("PanelOpen", 350.0, 900.0, kC6, 0.11),
        Panel("PanelClose", 800.0, 300.0, kG5, 0.02),
        Refuse(),
        UnloadCrunch(),
        LevelFanfare(),
        StarChime(),
    };
}

}  // namespace scoop::sfx
