// The price statistics as indicator series: the per-bar prices of a symbol
// (high minus low, median, typical, weighted close), the rates of change of a
// price and of a volume, and the standard deviation around an average.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "chartcontrol/indicators/price_stats.h"
#include "chartcontrol/indicators/source_periods_indicator.h"

namespace plotvane {

// The function of the statistics module a per-bar price is computed with.
using PerBarPriceFunction = std::unique_ptr<TaTable> (*)(TaCursor& cursor, const TaTable& input,
                                                         const std::string& name);

// A price per bar from a symbol's fields, dated by one of them; its only
// parameter is the symbol.
class PerBarPriceIndicator : public IndicatorSeries {
public:
  bool Calculate() override;

protected:
  PerBarPriceIndicator(std::string key, std::int32_t type, std::int32_t groupSize,
                       ChartPanel* panel, std::int32_t indicatorType, PerBarPriceFunction price,
                       int fields, std::string_view dateSuffix);

  void DefineParams() override;

private:
  PerBarPriceFunction m_price;
  int m_fields;
  std::string_view m_dateSuffix;
};

template <std::int32_t IndicatorType, PerBarPriceFunction Price, int Fields>
class PerBarPrice : public PerBarPriceIndicator {
public:
  PerBarPrice(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel)
      : PerBarPriceIndicator(std::move(key), type, groupSize, panel, IndicatorType, Price, Fields,
                             Fields & kOpenField ? ".close" : ".high") {}
};

// High minus low, dated by the highs.
class HighMinusLow final
    : public PerBarPrice<typelib::indHighMinusLow, &TaPriceStats::HighMinusLow,
                         IndicatorSeries::kHighField | IndicatorSeries::kLowField> {
public:
  using PerBarPrice::PerBarPrice;
};

// The middle of the bar, dated by the highs.
class Median final : public PerBarPrice<typelib::indMedian, &TaPriceStats::MedianPrice,
                                        IndicatorSeries::kHighField | IndicatorSeries::kLowField> {
public:
  using PerBarPrice::PerBarPrice;
};

// The mean of high, low and close; the symbol's opens must exist too.
class TypicalPrice final : public PerBarPrice<typelib::indTypicalPrice, &TaPriceStats::TypicalPrice,
                                              IndicatorSeries::kAllFields> {
public:
  using PerBarPrice::PerBarPrice;
};

// High, low and twice the close, over four; the symbol's opens must exist too.
class WeightedClose final
    : public PerBarPrice<typelib::indWeightedClose, &TaPriceStats::WeightedClose,
                         IndicatorSeries::kAllFields> {
public:
  using PerBarPrice::PerBarPrice;
};

// The percent change of the source over Periods (default 12).
class PriceROC final : public SourcePeriodsIndicator {
public:
  PriceROC(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

protected:
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source) override;
};

// The percent change of a volume over Periods (default 14), holding its last
// value over a zero volume.
class VolumeROC final : public SourcePeriodsIndicator {
public:
  VolumeROC(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

protected:
  void DefineParams() override;
  std::string_view SourceColumn() const override { return "Volume"; }
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source) override;
};

// The deviation of the source from its average over Periods (default 14, at
// least 2), times Standard Dev (1 to 10), with an average of the MA Type.
class StandardDeviation final : public SourcePeriodsIndicator {
public:
  StandardDeviation(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

protected:
  void DefineParams() override;
  bool CheckParams(int recordCount) override;
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source) override;
};

}  // namespace plotvane
