// The shape of the indicators that read several series (a symbol's open, high,
// low and close, a volume, a second source) into one table and may draw extra
// lines beside their own: the checks, the reading of the inputs in order, each
// tested as it comes, and the rebuilding of every line from the result table.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "chartcontrol/indicators/indicator_series.h"

namespace plotvane {

class MultiInputIndicator : public IndicatorSeries {
public:
  // Checks the parameters, reads the inputs into one table and shows the
  // class's result; false when a check failed or an input was missing
  // (reported), and then the records stay as they were.
  bool Calculate() override;

protected:
  using IndicatorSeries::IndicatorSeries;

  // One input: the column it becomes and the series it is read from.
  struct Input {
    std::string_view column;
    std::string series;
  };
  // One extra line: the series named key + suffix, showing the result column.
  struct ExtraLine {
    std::string_view suffix;
    std::string_view column;
  };

  // The class's checks in order, each failure reported; none by default.
  virtual bool CheckParams(int recordCount);
  // The inputs in the order they are read.
  virtual std::vector<Input> Inputs() const = 0;
  // Computes the result from the inputs and stores it with StoreLines; false
  // when nothing could be shown.
  virtual bool Show(SourceTable& inputs, int recordCount) = 0;

  // The symbol's parts as inputs: "High" read from symbol + ".high", and so on.
  std::vector<Input> SymbolInputs(std::initializer_list<std::string_view> parts) const;
  // The input of a source parameter.
  Input SourceInput(std::string_view column, int slot) const { return {column, ParamStr(slot)}; }

  // A series the calculation only takes its dates from: false, reported as a
  // missing input would be, when it does not exist.
  bool CheckDateSeries(std::string_view column, const std::string& seriesName, int recordCount);

  // Rebuilds the records from the own column and those of the extra lines, each
  // found or made, emptied and owned with AddOutputSeries before the records are
  // rebuilt; all with the same dates and lead-in.
  void StoreLines(const TaTable& result, std::string_view ownColumn,
                  std::initializer_list<ExtraLine> extras, std::string_view dateSeriesName,
                  int recordCount, int firstShown);
};

}  // namespace plotvane
