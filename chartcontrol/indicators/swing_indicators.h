// The indicators that measure the size of price swings and ranges: the swing
// index and its running sum over a symbol with a limit move value, the mass
// index of a symbol's high-low range, and the historical volatility of a source.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "chartcontrol/indicators/indexes.h"
#include "chartcontrol/indicators/multi_input_indicator.h"

namespace plotvane {

using SwingFunction = std::unique_ptr<TaTable> (*)(TaCursor& cursor, const TaTable& table,
                                                   double limitMove, const std::string& name);

// The swing index or its running sum over the symbol's open, high, low and close
// (Limit Move Value above 0, default 12), dated by the close; no lead-in.
template <std::int32_t IndicatorType, SwingFunction Function>
class SwingIndexIndicator final : public MultiInputIndicator {
public:
  SwingIndexIndicator(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel)
      : MultiInputIndicator(std::move(key), type, groupSize, panel, IndicatorType, 2) {}

protected:
  void DefineParams() override {
    DefineParam(0, typelib::ptSymbol, "");
    DefineParam(1, typelib::ptLimitMoveValue, "12");
  }
  bool CheckParams(int) override {
    if (ParamDbl(1) > 0.0) return true;
    ReportIndicatorError(ForIndicator("Invalid Limit Move Value"));
    return false;
  }
  std::vector<Input> Inputs() const override {
    return SymbolInputs({"Open", "High", "Low", "Close"});
  }
  bool Show(SourceTable& inputs, int recordCount) override {
    const std::unique_ptr<TaTable> result =
        Function(inputs.cursor, *inputs.table, ParamDbl(1), m_name);
    if (result == nullptr) return false;
    StoreResult(*result, m_name, SymbolSeries(".close"), recordCount, 0);
    return true;
  }
};

using SwingIndex = SwingIndexIndicator<typelib::indSwingIndex, &TaIndexes::SwingIndex>;
using AccumulativeSwingIndex =
    SwingIndexIndicator<typelib::indAccumulativeSwingIndex, &TaIndexes::AccumulativeSwingIndex>;

// The mass index of the symbol's high and low (periods 4 to half the records,
// default 8), dated by the symbol's close; the first 3 x Periods records are
// null.
class MassIndex final : public MultiInputIndicator {
public:
  MassIndex(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

protected:
  void DefineParams() override;
  bool CheckParams(int recordCount) override;
  std::vector<Input> Inputs() const override;
  bool Show(SourceTable& inputs, int recordCount) override;
};

// The historical volatility of a source: Periods (default 30), Bar History
// (365) and Standard Dev (2); the first Periods records are null.
class HistoricalVolatility final : public MultiInputIndicator {
public:
  HistoricalVolatility(std::string key, std::int32_t type, std::int32_t groupSize,
                       ChartPanel* panel);

protected:
  void DefineParams() override;
  bool CheckParams(int recordCount) override;
  std::vector<Input> Inputs() const override;
  bool Show(SourceTable& inputs, int recordCount) override;
};

}  // namespace plotvane
