// The oscillators that compare a series with averages of itself, as indicator
// series: MACD and its histogram from a symbol's closes, the price and the
// detrended price oscillators, TRIX and the rainbow oscillator from a source.
#pragma once

#include "chartcontrol/indicators/indicator_series.h"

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

class DetrendedPriceOscillator final
    : public NumberedIndicator<typelib::indDetrendedPriceOscillator, 3> {
public:
  using NumberedIndicator::NumberedIndicator;
  bool Calculate() override;

protected:
  void DefineParams() override;
};

class TRIX final : public NumberedIndicator<typelib::indTRIX, 2> {
public:
  using NumberedIndicator::NumberedIndicator;
  bool Calculate() override;

protected:
  void DefineParams() override;
};

class RainbowOscillator final : public NumberedIndicator<typelib::indRainbowOscillator, 3> {
public:
  using NumberedIndicator::NumberedIndicator;
  bool Calculate() override;

protected:
  void DefineParams() override;
};

}  // namespace plotvane
