// What the two Fibonacci retracement studies share: the level of each line (the
// study's parameter or the default), the right end of the level lines, which
// leaves room for the labels, and the label text.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plotvane {

// Level i: the study's parameter i unless that holds dtNullValue, else the
// default of the table.
double FibonacciLevel(const std::vector<double>& params, std::span<const double> defaults,
                      std::size_t i);

// The right end of the level lines: the plot's right edge (the whole plot width
// with the value scale on the left, else the width less the scale and 35 pixels)
// less room for a label as long as the value text of point 1 and five more
// characters of the chart font.
int FibonacciRightEnd(int plotWidth, int scaleWidth, bool scaleOnLeft, int averageCharWidth,
                      std::string_view valueText);

// "value (percent%)": the value with the scale's decimals, the percentage with one.
std::string FibonacciLabel(double value, int decimals, double percent);

}  // namespace plotvane
