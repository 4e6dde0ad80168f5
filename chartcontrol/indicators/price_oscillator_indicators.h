// The oscillators that compare a series with averages of itself, as indicator
// series: MACD and its histogram from a symbol's closes, the price and the
// detrended price oscillators, TRIX and the rainbow oscillator from a source.
#pragma once

#include "chartcontrol/indicators/indicator_series.h"
#include "chartcontrol/indicators/source_periods_indicator.h"

namespace plotvane {

// The MACD classes' cycles as stored after their limits, in the order long,
// short, signal; checked in that order.
class MacdIndicator : public IndicatorSeries {
protected:
  MacdIndicator(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel,
                std::int32_t indicatorType);

  void DefineParams() override;
  // Limits the three cycles to 0 to 500, stored back, then checks them; false
  // when one fails (reported). On success the inputs are read.
  bool Prepare(int recordCount, SourceTable& source);

  int LongCycle() const { return ParamInt(1); }
  int ShortCycle() const { return ParamInt(2); }
  int SignalPeriods() const { return ParamInt(3); }
};

// The MACD line (the series, titled "MACD") and its signal line (the output
// series key + " Signal").
class MACD final : public MacdIndicator {
public:
  MACD(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);
  bool Calculate() override;
};

// The MACD line minus its signal line, drawn as bars from zero.
class MACDHistogram final : public MacdIndicator {
public:
  MACDHistogram(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);
  bool Calculate() override;
};

class PriceOscillator final : public NumberedIndicator<typelib::indPriceOscillator, 4> {
public:
  using NumberedIndicator::NumberedIndicator;
  bool Calculate() override;

protected:
  void DefineParams() override;
};

// Source and Periods (default 14) and an MA Type; shown from record 2 x Periods.
class DetrendedPriceOscillator final : public SourcePeriodsIndicator {
public:
  DetrendedPriceOscillator(std::string key, std::int32_t type, std::int32_t groupSize,
                           ChartPanel* panel);

protected:
  void DefineParams() override;
  bool CheckParams(int recordCount) override;
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source) override;
  int FirstShownRecord() const override { return 2 * Periods(); }
};

// Source and Periods (default 8); shown from record 4 x Periods.
class TRIX final : public SourcePeriodsIndicator {
public:
  TRIX(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

protected:
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source) override;
  int FirstShownRecord() const override { return 4 * Periods(); }
};

// Source, Levels (default 9, at least 2) in the periods' slot, and an MA Type.
class RainbowOscillator final : public SourcePeriodsIndicator {
public:
  RainbowOscillator(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

protected:
  void DefineParams() override;
  bool CheckParams(int recordCount) override;
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source) override;
};

}  // namespace plotvane
