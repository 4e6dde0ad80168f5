// The prime searches of the prime number bands and oscillator: a price's whole
// part (taken times 10 below 10) and the primes next to it, as the prime test
// of the price statistics reports them (every number of 3 or less counts).
#pragma once

namespace plotvane {

// The value's fraction dropped toward zero, times 10 when below 10, both
// saturated to the int range.
int PrimeSearchStart(double value);
// The first of v, v - 1, v - 2, ... that is prime; v itself for v of 3 or less.
int PrimeAtOrBelow(int v);
// The first of v, v + 1, v + 2, ... that is prime; v itself when negative, and
// `noneFound` for 0, where there is none.
int PrimeAtOrAbove(int v, int noneFound);

}  // namespace plotvane
