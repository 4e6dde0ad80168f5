/*
 * Measures how far the highs and lows stray from the fitted line and hands RegressionChannel the
 * larger distance as the half-width, which it applies equally above and below.
 */
#include "chartcontrol/objects/studies/raff_regression.h"

#include <algorithm>
#include <utility>

namespace plotvane {

double RaffChannelWidth(const std::vector<SeriesRecord>& highs,
                        const std::vector<SeriesRecord>& lows, RecordRange range,
                        const RegressionLine& line) {
  double up = 0.0;
  double down = 0.0;
  double previous = 0.0;
  for (std::int64_t k = 0; k <= range.last - range.first; ++k) {
    const double v = line.At(k);
    const auto r = static_cast<std::size_t>(range.first + k);
    // RegressionChannel::DrawFigure skips its segments by the same test, so a record widens the
    // channel only if a segment is drawn for it.
    if (previous != 0.0) {
      up = std::max(up, highs[r].Value - v);
      down = std::max(down, v - lows[r].Value);
    }
    previous = v;
  }
  return std::max(up, down);
}

RaffRegression::RaffRegression(std::int32_t color, std::string key, ChartPanel* panel) {
  InitStudy("RaffRegression", kRaffRegressionStudyType, color, std::move(key), panel);
  m_title = "Raff Regression";
}

double RaffRegression::ChannelWidth(const Prices& prices, RecordRange range,
                                    const RegressionLine& line) const {
  return RaffChannelWidth(*prices.highs, *prices.lows, range, line);
}

}  // namespace plotvane
