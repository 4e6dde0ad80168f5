// Three line break: a row of boxes ("lines") from the closes of the group. A new
// line runs from the end of the last one to a close that broke above the highs
// (or below the lows) of the last N lines; other closes make no line.
#pragma once

#include <cstdint>
#include <vector>

#include "chartcontrol/styles/price_style_renderer.h"

namespace plotvane {

class ThreeLineBreakRenderer final : public PriceStyleRenderer {
public:
  void Draw(platform::canvas::Canvas& dc) override;
  // Moves every stored line one slot towards the oldest (dropping the oldest)
  // and stores the new line in the newest slot.
  void ShiftLines(double high, double low);
  // True when the close lies above the high (direction +1) or below the low
  // (-1) of every stored line; an empty slot (0) counts as broken.
  bool BreaksAll(int direction, double close) const;
  // Records the line in the value tables for the records since the last one
  // recorded, up to `record`, and draws its box.
  void DrawLine(platform::canvas::Canvas& dc, int x, int width, double upper, double lower,
                int direction, std::int64_t record, const ChartSeries& close);

private:
  std::int64_t m_lastRecorded = 0;
  std::vector<double> m_lineHighs;  // the last N lines, oldest first
  std::vector<double> m_lineLows;
};

}  // namespace plotvane
