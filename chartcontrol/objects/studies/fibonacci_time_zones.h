// Fibonacci time zones: the two points' columns marked by solid lines and the
// width between them divided by dotted lines at fixed ratios, crowded towards
// the first point.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "chartcontrol/objects/studies/line_study_box.h"

namespace plotvane {

inline constexpr std::array<double, 7> kTimeZoneRatios{0.0557, 0.0902, 0.118, 0.1459,
                                                       0.2361, 0.381,  0.618};

// The column of the zone line at `ratio` of the width from x1 to x2.
int TimeZoneColumn(int x1, int x2, double ratio);

inline constexpr std::int32_t kFibonacciTimeZonesStudyType = 9;

class FibonacciTimeZones : public BoxStudy {
public:
  FibonacciTimeZones(std::int32_t color, std::string key, ChartPanel* panel);

  void Paint(platform::canvas::Canvas& dc) override;
  void DrawFigure(platform::canvas::Canvas& dc, const StudyRect& rect) override;
  bool IsOnStudy() const override;

  // The zone lines as last drawn.
  std::array<FigureLine, kTimeZoneRatios.size()> m_lines{};
};

}  // namespace plotvane
