/*
 * Gives the regression channel its half-width from the highest high and lowest low of the record
 * range. With a high of 110, a low of 90 and the default factor, the lines lie 20 * 0.5 = 10 from
 * the middle one.
 */
#include "chartcontrol/objects/studies/error_channel.h"

#include <utility>

#include "chartcontrol/model/chart_series.h"

namespace plotvane {

double ErrorChannelWidth(double highest, double lowest, double factorParam) {
  // Only kNullValue selects the default; a factor of zero is used as given.
  const double factor = factorParam != kNullValue ? factorParam : kErrorChannelFactor;
  return (highest - lowest) * factor;
}

ErrorChannel::ErrorChannel(std::int32_t color, std::string key, ChartPanel* panel) {
  InitStudy("ErrorChannel", kErrorChannelStudyType, color, std::move(key), panel);
  m_title = "Error Channel";
}

double ErrorChannel::ChannelWidth(const Prices& prices, RecordRange range,
                                  const RegressionLine&) const {
  const double highest = HighestHigh(*prices.highs, range);
  return ErrorChannelWidth(highest, LowestLow(*prices.lows, range, highest), m_params[0]);
}

}  // namespace plotvane
