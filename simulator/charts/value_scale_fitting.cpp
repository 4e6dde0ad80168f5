/*
 * Sets the price panel's value scale from the lowest and highest values in view, either with
 * margins around their range or at a fixed height centred between the closes' extremes. Either way
 * the control gets a new scale only when both bounds are positive and in order.
 */
#include "simulator/charts/value_scale_fitting.h"

#include <cmath>

#include "chartcontrol/typelib/plotvane_typelib.h"

namespace kesto {

namespace dispid = plotvane::typelib::dispid;
using platform::automation::Variant;

namespace {

constexpr std::int32_t kPricePanel = 0;

double visibleValue(ChartControl& chart, platform::automation::DispId member,
                    const std::string& series) {
  return chart.call(member, {Variant(series)}).doubleValue();
}

}  // namespace

void FitPriceScale(ChartControl& chart, const std::string& symbol, PriceScaleBounds& bounds) {
  const double lo = visibleValue(chart, dispid::GetVisibleMinValue, symbol + ".low");
  // Leaves before bounds is touched, so the caller keeps its earlier values.
  if (lo == 0.0) return;
  const double hi = visibleValue(chart, dispid::GetVisibleMaxValue, symbol + ".high");
  if (hi == 0.0) return;
  // The scale follows the visible range on every call, so the bars always lie
  // inside it with the full margins.
  const double range = hi - lo;
  // With lo 100 and hi 110 the bounds become 114 and 98.
  bounds.Max = hi + 0.4 * range;
  bounds.Min = lo - 0.2 * range;
  if (bounds.Min < 0.0) bounds.Min = lo;
  // When hi equals lo the bounds coincide and nothing is sent, though bounds already holds them.
  if (bounds.Max > 0.0 && bounds.Min > 0.0 && bounds.Max > bounds.Min) {
    chart.call(dispid::SetYScale, {Variant(kPricePanel), Variant(bounds.Max), Variant(bounds.Min)});
  }
}

void CentrePriceScale(ChartControl& chart, const std::string& symbol, std::int32_t ticksPerDivision,
                      std::int32_t tickNumerator, std::int32_t tickDenominator) {
  const std::string close = symbol + ".close";
  const double lo = visibleValue(chart, dispid::GetVisibleMinValue, close);
  const double hi = visibleValue(chart, dispid::GetVisibleMaxValue, close);
  const double mid = (hi + lo) / 2.0;
  if (tickDenominator == 0) return;
  // In the default rounding mode ties go to even: 5 ticks give 2, so a 1/4 tick makes this 0.5.
  const double half =
      std::nearbyint(static_cast<double>(ticksPerDivision) / 2.0) * tickNumerator / tickDenominator;
  const double min = mid - half;
  const double max = mid + half;
  if (min > 0.0 && max > 0.0 && max > min) {
    chart.call(dispid::SetYScale, {Variant(kPricePanel), Variant(max), Variant(min)});
  }
}

}  // namespace kesto
