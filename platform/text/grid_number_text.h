// The neutral number text of `appendNeutralNumber` for the prices of one price
// grid, written from the price's whole count of grid units and a table of the
// fractions' texts (for a grid of quarters: "", ".25", ".5", ".75"), chosen once
// per file. A value that is not close enough to a grid price for that text to be
// certain, or that the grid cannot write (no finite decimals, below 1, too many
// digits), goes through `appendNeutralNumber`: the text is the same either way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class GridNumberText {
public:
  // The grid of multiples of numerator / denominator; a grid that is none (a
  // step of 0 or below) writes every value through the general text.
  GridNumberText(std::int64_t tickNumerator, std::int64_t tickDenominator);

  // `appendNeutralNumber(out, value, 7)` of a single-precision value.
  char* appendFloat(char* out, float value) const;
  // `appendNeutralNumber(out, value, 15)`.
  char* appendDouble(char* out, double value) const;

  // Whether the grid has a fraction table (its step has finite decimals).
  bool HasTable() const { return !m_fractions.empty(); }

private:
  struct Fraction {
    char text[16];  // "" or "." and the decimals, without trailing zeros
    int length;     // of the text, the point included
    int decimals;
  };

  // The grid price nearest `value` when its text has at most `digits` digits and
  // a whole part of 1 or more: its text after the sign blank, and the price; null
  // otherwise.
  char* appendGridPrice(char* out, double value, int digits, double& price) const;
  // The text of the grid price of `whole` and `rest` units after the sign blank,
  // null when it has more than `digits` digits.
  char* appendUnits(char* out, std::int64_t whole, std::int64_t rest, int digits) const;

  std::int64_t m_denominator = 0;  // the grid's unit is 1 / m_denominator
  std::vector<Fraction> m_fractions;
};

}  // namespace platform
