// The Raff regression channel: the regression line over the closes between the
// two points, with parallel lines as far above and below it as the farthest high
// above or low below the line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/objects/studies/price_range.h"
#include "chartcontrol/objects/studies/regression_channel.h"

namespace plotvane {

inline constexpr std::int32_t kRaffRegressionStudyType = 12;

// The largest distance of a high above or a low below the line over the range;
// the range's first record does not count (nor any record right after one where
// the line is exactly 0).
double RaffChannelWidth(const std::vector<SeriesRecord>& highs,
                        const std::vector<SeriesRecord>& lows, RecordRange range,
                        const RegressionLine& line);

class RaffRegression : public RegressionChannel {
public:
  RaffRegression(std::int32_t color, std::string key, ChartPanel* panel);

protected:
  double ChannelWidth(const Prices& prices, RecordRange range,
                      const RegressionLine& line) const override;
};

}  // namespace plotvane
