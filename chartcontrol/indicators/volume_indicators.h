// The indicators that weigh price moves by traded volume: five running indexes
// of a source and a volume series, the Chaikin money flow and money flow index
// of a symbol and its volume, and the Williams accumulation/distribution of a
// symbol alone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "chartcontrol/indicators/indexes.h"
#include "chartcontrol/indicators/multi_input_indicator.h"

namespace plotvane {

// A running index of Source and Volume with no lead-in, dated by the source.
class SourceVolumeIndex : public MultiInputIndicator {
protected:
  SourceVolumeIndex(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel,
                    std::int32_t indicatorType, int paramCount);

  void DefineParams() override;
  // By default the two series must be named apart (with regard to case).
  bool CheckParams(int recordCount) override;
  std::vector<Input> Inputs() const override;
  bool Show(SourceTable& inputs, int recordCount) override;
  virtual std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source,
                                           const TaColumn& volume) = 0;
};

using SourceVolumeFunction = std::unique_ptr<TaTable> (*)(TaCursor& cursor, const TaColumn& source,
                                                          const TaColumn& volume,
                                                          const std::string& name);

// The indexes that take nothing but the two series: each is its indicator type
// computed with its own function, named by the key.
template <std::int32_t IndicatorType, SourceVolumeFunction Function>
class SourceVolumeFunctionIndex final : public SourceVolumeIndex {
public:
  SourceVolumeFunctionIndex(std::string key, std::int32_t type, std::int32_t groupSize,
                            ChartPanel* panel)
      : SourceVolumeIndex(std::move(key), type, groupSize, panel, IndicatorType, 2) {}

protected:
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source,
                                   const TaColumn& volume) override {
    return Function(cursor, source, volume, m_name);
  }
};

using OnBalanceVolume =
    SourceVolumeFunctionIndex<typelib::indOnBalanceVolume, &TaIndexes::OnBalanceVolume>;
using PriceVolumeTrend =
    SourceVolumeFunctionIndex<typelib::indPriceVolumeTrend, &TaIndexes::PriceVolumeTrend>;
using PositiveVolumeIndex =
    SourceVolumeFunctionIndex<typelib::indPositiveVolumeIndex, &TaIndexes::PositiveVolumeIndex>;
using NegativeVolumeIndex =
    SourceVolumeFunctionIndex<typelib::indNegativeVolumeIndex, &TaIndexes::NegativeVolumeIndex>;

// Also a Minimum Tick Value strictly between 0.01 and 0.9; the two series may be
// the same.
class TradeVolumeIndex final : public SourceVolumeIndex {
public:
  TradeVolumeIndex(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

protected:
  void DefineParams() override;
  bool CheckParams(int recordCount) override;
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source,
                                   const TaColumn& volume) override;
};

// Symbol, Volume and Periods (default 14, at least the minimum and at most half
// the records) over the symbol's open, high, low and close and the volume; the
// first Periods records are null.
class SymbolVolumeIndex : public MultiInputIndicator {
protected:
  SymbolVolumeIndex(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel,
                    std::int32_t indicatorType, int minimumPeriods);

  void DefineParams() override;
  bool CheckParams(int recordCount) override;
  std::vector<Input> Inputs() const override;
  bool Show(SourceTable& inputs, int recordCount) override;
  virtual std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaTable& inputs) = 0;
  int Periods() const { return ParamInt(2); }

private:
  int m_minimumPeriods;
};

class ChaikinMoneyFlow final : public SymbolVolumeIndex {
public:
  ChaikinMoneyFlow(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

protected:
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaTable& inputs) override;
};

class MoneyFlowIndex final : public SymbolVolumeIndex {
public:
  MoneyFlowIndex(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

protected:
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaTable& inputs) override;
};

// The symbol's high, low and close; no lead-in.
class WilliamsAccumulationDistribution final : public MultiInputIndicator {
public:
  WilliamsAccumulationDistribution(std::string key, std::int32_t type, std::int32_t groupSize,
                                   ChartPanel* panel);

protected:
  void DefineParams() override;
  std::vector<Input> Inputs() const override;
  bool Show(SourceTable& inputs, int recordCount) override;
};

}  // namespace plotvane
