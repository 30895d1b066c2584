// Pseudo-random numbers, the same generator on every back end.
#pragma once

namespace tk {

// Seeds Rnd() from the clock; Rnd() gives a number from 0 up to, not
// including, 1. Unseeded, the sequence is the same at every start.
void Randomize();
double Rnd();

// A seed taken from the clock (the back end's, toolkit/backend.h).
unsigned long long ClockSeed();

}  // namespace tk
