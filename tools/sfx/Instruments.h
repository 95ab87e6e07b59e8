#pragma once

#include "tools/sfx/SfxBuffer.h"

namespace scoop::sfx {

// Note frequencies in Hz (equal temperament, A4 = 440).
constexpr double kC3 = 130.81, kD3 = 146.83, kE3 = 164.81, kF3 = 174.61, kG3 = 196.00, kA3 = 220.00;
constexpr double kB3 = 246.94, kC4 = 261.63, kD4 = 293.66, kE4 = 329.63, kF4 = 349.23, kG4 = 392.00;
constexpr double kA4 = 440.00, kB4 = 493.88, kC5 = 523.25, kD5 = 587.33, kE5 = 659.26, kF5 = 698.46;
constexpr double kG5 = 783.99, kA5 = 880.00, kB5 = 987.77, kC6 = 1046.50, kD6 = 1174.66, kE6 = 1318.51;
constexpr double kG6 = 1567.98, kA6 = 1760.00, kB6 = 1975.53, kC7 = 2093.00, kE7 = 2637.02;

// A bell struck at freq: the fundamental plus two inharmonic partials that die away sooner.
// Partials near or above half the sample rate are left out: they would fold back as noise.
void Bell(SfxBuffer& b, double start, double freq, double amplitude, double length);

// A brass-like note: a smoothed square with a sine under it.
void Brass(SfxBuffer& b, double start, double length, double freq, double amplitude, int decayPower,
           double vibrato);

// A soft plucked note (a marimba-like tone): a sine with a quieter octave, both dying fast.
void Pluck(SfxBuffer& b, double start, double freq, double amplitude, double length);

// A held chord tone that swells in and fades: a sine and a smoothed triangle a little apart,
// which beat slowly against each other.
void Pad(SfxBuffer& b, double start, double length, double freq, double amplitude);

// A short noise burst through a one-pole smoother: lowpass near 1 is a hiss, near 0 a thump.
void Burst(SfxBuffer& b, double start, double length, double amplitude, double lowpass, int decayPower = 3);

}  // namespace scoop::sfx
