// Two-point Fibonacci retracements: level lines between the two points, level 1
// on point 1's row and level 0 on point 2's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chartcontrol/objects/studies/line_study_box.h"

namespace plotvane {

inline constexpr std::array<double, 7> kTwoPointLevels{0.09, 0.1459, 0.2361, 0.381,
                                                       0.5,  0.618,  1.0};

// The row of a level, before it is cut to a whole pixel.
double TwoPointLevelRow(double level, int y1, int y2);
// The percentages are inverted when the first parameter is less than the second,
// compared as stored (an unset dtNullValue is less than any level).
bool TwoPointInverted(const std::vector<double>& params);
// The label's percentage: the level held to 0..1, inverted or not.
double TwoPointPercent(double level, bool inverted);

inline constexpr std::int32_t kFibonacciRetracements2ptStudyType = 8;

class FibonacciRetracements2pt : public BoxStudy {
public:
  FibonacciRetracements2pt(std::int32_t color, std::string key, ChartPanel* panel);

  void Paint(platform::canvas::Canvas& dc) override;
  void DrawFigure(platform::canvas::Canvas& dc, const StudyRect& rect) override;
  bool IsOnStudy() const override;
  void ConvertPixels() override;

  // The level lines from x1 to the right end R, their labels and the line at
  // point 2's row with its label. Sets the study's x2 to R.
  void DrawLevels(platform::canvas::Canvas& dc, const StudyRect& rect);

  std::array<FigureLine, kTwoPointLevels.size()> m_lines{};
};

}  // namespace plotvane
