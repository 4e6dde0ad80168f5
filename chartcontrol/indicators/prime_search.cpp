#include "chartcontrol/indicators/prime_search.h"

#include <cmath>
#include <limits>

#include "chartcontrol/indicators/price_stats.h"

namespace plotvane {

namespace {

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

}  // namespace

int PrimeSearchStart(double value) {
  // Converting a double outside the int range is undefined, so the whole part
  // is clamped first (a value that is not a number starts from 0).
  const double whole = std::trunc(value);
  int v = 0;
  if (whole >= static_cast<double>(kIntMax)) {
    v = kIntMax;
  } else if (whole <= static_cast<double>(kIntMin)) {
    v = kIntMin;
  } else if (whole == whole) {
    v = static_cast<int>(whole);
  }
  if (v >= 10) return v;
  return v >= kIntMin / 10 ? v * 10 : kIntMin;
}

int PrimeAtOrBelow(int v) {
  // Ends at 3 at the latest, which counts as prime.
  int candidate = v;
  while (!TaPriceStats::IsPrime(candidate)) --candidate;
  return candidate;
}

int PrimeAtOrAbove(int v, int noneFound) {
  if (v == 0) return noneFound;
  if (v < 0) return v;
  // The int range ends on a prime (2^31 - 1); the search stops there in any case.
  int candidate = v;
  while (candidate < kIntMax && !TaPriceStats::IsPrime(candidate)) ++candidate;
  return candidate;
}

}  // namespace plotvane
