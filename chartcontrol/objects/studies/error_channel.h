// The error channel: the regression line over the closes between the two points,
// with parallel lines a fraction of the records' high-low range above and below.
#pragma once

#include <cstdint>
#include <string>

#include "chartcontrol/objects/studies/regression_channel.h"

namespace plotvane {

inline constexpr std::int32_t kErrorChannelStudyType = 13;
// The factor when the study's first parameter is not set.
inline constexpr double kErrorChannelFactor = 0.5;

// The channel's half-width: (highest - lowest) times the factor, which is the
// study's first parameter unless that holds dtNullValue.
double ErrorChannelWidth(double highest, double lowest, double factorParam);

class ErrorChannel : public RegressionChannel {
public:
  ErrorChannel(std::int32_t color, std::string key, ChartPanel* panel);

protected:
  double ChannelWidth(const Prices& prices, RecordRange range,
                      const RegressionLine& line) const override;
};

}  // namespace plotvane
