// Pseudo-random numbers, the same generator on every back end.
#pragma once

namespace tk {

// Seeds Rnd() from the clock; Rnd() gives a number from 0 up to, not
// including, 1. Unseeded, the sequence is the same at every start.
void Randomize();
double Rnd();

// Back end: a seed taken from the clock.
unsigned long long ClockSeed();

}  // namespace tk
