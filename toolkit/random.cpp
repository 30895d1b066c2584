#include "toolkit/random.h"

namespace tk {
namespace {
unsigned long long rngState = 1;
}  // namespace

void Randomize() {
    rngState = ClockSeed() ^ 0x9E3779B97F4A7C15ull;
    if (!rngState) rngState = 1;
}

double Rnd() {
    // xorshift64*: 53 good bits, repeatable for a given seed.
    unsigned long long x = rngState;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    rngState = x;
    return static_cast<double>((x * 2685821657736338717ull) >> 11) / 9007199254740992.0;
}

}  // namespace tk
