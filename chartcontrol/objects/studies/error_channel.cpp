#include "chartcontrol/objects/studies/error_channel.h"

#include "chartcontrol/core/chart_series.h"

namespace plotvane {

double ErrorChannelWidth(double highest, double lowest, double factorParam) {
  const double factor = factorParam != kNullValue ? factorParam : kErrorChannelFactor;
  return (highest - lowest) * factor;
}

}  // namespace plotvane
