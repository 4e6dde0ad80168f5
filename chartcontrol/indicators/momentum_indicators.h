// The indicators that measure the speed, strength or relative position of price
// moves: momentum, Chande momentum and the relative strength index of a source,
// the performance index, the comparative strength of two sources, the commodity
// channel index of a symbol and its two-line stochastic momentum index.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "chartcontrol/indicators/multi_input_indicator.h"
#include "chartcontrol/indicators/source_periods_indicator.h"

namespace plotvane {

// Momentum as a ratio in percent (periods default 14); the first Periods + 1
// records are null.
class MomentumOscillator final : public SourcePeriodsIndicator {
public:
  MomentumOscillator(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

protected:
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source) override;
  int FirstShownRecord() const override { return Periods() + 1; }
};

// Chande momentum (periods default 9).
class ChandeMomentumOscillator final : public SourcePeriodsIndicator {
public:
  ChandeMomentumOscillator(std::string key, std::int32_t type, std::int32_t groupSize,
                           ChartPanel* panel);

protected:
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source) override;
};

// Wilder's RSI (periods default 14); the first Periods + 1 records are null, and
// so is every record that follows one showing exactly 0.
class RelativeStrengthIndex final : public SourcePeriodsIndicator {
public:
  RelativeStrengthIndex(std::string key, std::int32_t type, std::int32_t groupSize,
                        ChartPanel* panel);

protected:
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source) override;
  int FirstShownRecord() const override { return Periods() + 1; }
};

// The percent change of a source from its first record.
class PerformanceIndex final : public MultiInputIndicator {
public:
  PerformanceIndex(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

protected:
  void DefineParams() override;
  std::vector<Input> Inputs() const override;
  bool Show(SourceTable& inputs, int recordCount) override;
};

// The ratio of two differently named sources, null where it is 1.
class ComparativeRelativeStrength final : public MultiInputIndicator {
public:
  ComparativeRelativeStrength(std::string key, std::int32_t type, std::int32_t groupSize,
                              ChartPanel* panel);

protected:
  void DefineParams() override;
  bool CheckParams(int recordCount) override;
  std::vector<Input> Inputs() const override;
  bool Show(SourceTable& inputs, int recordCount) override;
};

// The commodity channel index of a symbol (periods default 14); records below
// 1.8 x Periods are null.
class CommodityChannelIndex final : public MultiInputIndicator {
public:
  CommodityChannelIndex(std::string key, std::int32_t type, std::int32_t groupSize,
                        ChartPanel* panel);

protected:
  void DefineParams() override;
  bool CheckParams(int recordCount) override;
  std::vector<Input> Inputs() const override;
  bool Show(SourceTable& inputs, int recordCount) override;
};

// The stochastic momentum index of a symbol: its own series is %D, dotted and
// titled key + " %D", the line key + " %K" its %K; the first 2 x %K periods
// records of both are null.
class StochasticMomentumIndex final : public MultiInputIndicator {
public:
  StochasticMomentumIndex(std::string key, std::int32_t type, std::int32_t groupSize,
                          ChartPanel* panel);

protected:
  void DefineParams() override;
  bool CheckParams(int recordCount) override;
  std::vector<Input> Inputs() const override;
  bool Show(SourceTable& inputs, int recordCount) override;
};

}  // namespace plotvane
