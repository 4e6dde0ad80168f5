// The base of every indicator series: a series whose records the chart computes
// from other series of the same chart rather than receiving them from the host.
// It keeps the indicator's parameters, runs the steps every indicator's
// calculation shares (preparation, source columns, the rebuilding of its
// records), reports its problems, recalculates the indicators that read it, and
// answers the mouse the same way whatever its kind; one painter draws every kind.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chartcontrol/indicators/indicator_series_painter.h"
#include "chartcontrol/indicators/ta_table.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/control_errors.h"

namespace plotvane {

// The pen style of an indicator line drawn dotted.
inline constexpr std::int32_t kDottedPen = 2;

class IndicatorSeries;

// One row of the parameter dialog as the indicator fills it: a drop-down list
// (its items and the one selected), an edit box (its text), or neither, under
// the label.
struct ParamDialogRow {
  enum class Box { kNone, kList, kEdit };
  std::string label;
  Box box = Box::kNone;
  std::vector<std::string> items;
  std::string text;
};

// The parameter dialog of an indicator, as the indicator drives it. The window
// itself is made at the edge of the library (`CreateIndicatorDialog`).
class IndicatorDialog {
public:
  virtual ~IndicatorDialog() = default;
  // Fills the rows, places the dialog over the control and shows it.
  virtual void FillAndShow(bool firstParamWasEmpty) = 0;
  virtual void HideDialog() = 0;
  // Leaves Apply as the only way out (a circular reference was found).
  virtual void DisableCancel() = 0;
  // Forgets that Apply or Cancel was pressed, so that a close request is ignored.
  virtual void ClearClosedByButton() = 0;
};

// The dialog window of an indicator, over the control's window.
std::unique_ptr<IndicatorDialog> CreateIndicatorDialog(IndicatorSeries& indicator,
                                                       ChartView& control);

// The label and the help sentence of a parameter kind; "" for a kind that has none.
std::string_view ParamTypeName(int kind);
std::string_view ParamTypeHelp(int kind);

// The number of parameter slots an indicator has at most.
inline constexpr int kIndicatorParamSlots = 10;

class IndicatorSeries : public ChartSeries {
public:
  // The price fields of the symbol named by the first parameter (public: an indicator
  // class names them in its base's template arguments).
  enum SymbolField : int { kOpenField = 1, kHighField = 2, kLowField = 4, kCloseField = 8 };
  static constexpr int kHighLowClose = kHighField | kLowField | kCloseField;
  static constexpr int kAllFields = kOpenField | kHighLowClose;

  ~IndicatorSeries() override;

  // The common finish of a calculation that has rewritten the records: marks the
  // indicator calculated and the control's calculation over. Every indicator's
  // own calculation ends with it.
  bool Calculate() override;

  // The first step of every calculation: defines the parameters when that has not
  // been done, and checks for a circular reference while asked to. False when the
  // calculation must stop. An indicator without its first parameter, one whose
  // dialog was asked for and one whose user chose to fix a problem shows its
  // parameter dialog instead of calculating.
  bool PrepareIndicator();

  // The next calculation is in full.
  void ForgetCalculation() { m_lastCalculation.valid = false; }
  // The first record the last successful calculation computed anew: 0 when it
  // recalculated in full, the record count when nothing had changed.
  int LastRecalculatedFrom() const { return m_lastCalculation.from; }

  // --- The parameter dialog ---
  // The rows of the parameters in slot order; on a new indicator (its first
  // parameter empty) every row shows its default.
  std::vector<ParamDialogRow> DialogRows(bool firstParamWasEmpty) const;
  // Apply: stores the rows' texts (one per parameter slot) and the colour, then
  // calculates, and on success hides the dialog and recalculates the indicators
  // that read this one. An integer outside 16 bits is reported and nothing is
  // stored. Control errors of the calculation leave it unfinished.
  void ApplyDialogValues(const std::vector<std::string>& rowTexts, std::int32_t color);
  // Cancel: an indicator never calculated and without records is removed.
  void RemoveIfEmpty();
  IndicatorDialog* Dialog() const { return m_dialog.get(); }

  // A new column of n records named `columnName`, filled from the series named
  // `seriesName`, its missing values replaced by the series' first value that is
  // neither missing nor 0. A source that is itself an indicator is calculated
  // first when it has not been. Without the series: control error 5207, or null
  // when the user is told of problems.
  std::unique_ptr<TaColumn> GetSourceColumn(std::string_view columnName,
                                            std::string_view seriesName, int recordCount);
  // The series named `seriesName` as GetSourceColumn finds it (an indicator
  // calculated first when it has not been), without reading its records; errors
  // as there.
  ChartSeries* SourceSeries(std::string_view columnName, std::string_view seriesName);
  // Positions 1 to the column's record count take what GetSourceColumn gives at
  // positions start + 1 on for `recordCount` records of the series: its values
  // from record `start` on, missing ones replaced, 0.0 past its records.
  static void FillSourceColumn(TaColumn& column, const ChartSeries& series, int start,
                               int recordCount);
  // True when the column exists; otherwise reports the missing source.
  bool CheckSourceFound(const TaColumn* column, std::string_view seriesName);
  bool CheckSourceFound(const ChartSeries* series, std::string_view seriesName);
  // Reports a problem of the indicator: control error 5208 with the message when
  // the user is not told of problems, otherwise the indicator is removed (with
  // its extra lines) at the recalculating update that follows 500 ms later.
  void ReportIndicatorError(const std::string& message);
  // The line series of that name in the indicator's panel, made when missing,
  // emptied and owned by this indicator; null when it cannot be had.
  ChartSeries* AddOutputSeries(const std::string& name);
  // True when a chain of source references from this indicator leads back to it;
  // the source slot through which it does is then emptied. Each indicator is
  // looked at once per check.
  bool CheckCircularReference();
  // Recalculates every indicator that reads this one, and theirs in turn. A chain
  // of references that closes on itself is followed round once.
  void RecalcDependants();

  void DefineParam(int slot, int kind, std::string_view defaultText);

  // The parameters by slot; 0, 0.0 or "" for a slot the indicator does not have.
  std::int16_t ParamInt(int slot) const;
  double ParamDbl(int slot) const;
  const std::string& ParamStr(int slot) const;
  int ParamCount() const { return m_paramCount; }

  // --- Painting and the mouse ---
  SeriesPainter* Painter() override { return &m_indicatorPainter; }
  GestureAnswer OnMouseMove(int x, int y) override;
  GestureAnswer OnLeftButtonDown(int x, int y) override;
  void OnLeftButtonUp(int x, int y) override;
  void OnRightClick(int x, int y) override;
  void OnDoubleClick(int x, int y) override;

  // Left, top, right and bottom of the parameter dialog as last placed, in screen
  // pixels.
  std::array<std::int32_t, 4> m_dialogRect{};
  // The user chose to fix a reported problem.
  std::uint8_t m_fixRequested = 0;
  // Set while this indicator calculates one of its sources on demand.
  std::uint8_t m_sourceGuard = 0;
  // PrepareIndicator looks for circular references only while this is set.
  std::uint8_t m_checkCircular = 0;
  // Set while Apply calculates with the dialog's values.
  std::uint8_t m_applying = 0;

protected:
  // (key, series type, group size, panel) as the control passes them, plus the
  // class's indicator number and parameter count.
  IndicatorSeries(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel,
                  std::int32_t indicatorType, int paramCount);

  // Defines every parameter of the class with DefineParam.
  virtual void DefineParams() {}

  // --- Steps shared by the calculations ---
  // Preparation and the chart's record count: false when there is nothing to
  // calculate (the preparation stopped, no records, or parameter texts missing).
  bool BeginCalculation(int& recordCount);
  // minimum <= periods <= recordCount / 2; otherwise reports `message` + " for
  // indicator " + key and gives false.
  bool CheckPeriods(int periods, int minimum, int recordCount, std::string_view message);
  // A moving-average type code that TaMovingAverages::ByType has an average for;
  // otherwise reports "Invalid Moving Average Type for indicator " + key and
  // gives false.
  bool CheckMaType(int maType);
  // The series named in a source slot as a one-column table named `columnName`,
  // with a cursor over it; false when the source is missing (reported).
  struct SourceTable {
    std::unique_ptr<TaTable> table = std::make_unique<TaTable>();
    TaCursor cursor;
    const TaColumn* column = nullptr;
  };
  bool ReadSource(int slot, std::string_view columnName, int recordCount, SourceTable& source);
  // The series of that name as the column `columnName` added to the source's
  // table (only tested for, when not kept), the cursor bound again; false when
  // it is missing (reported).
  bool ReadSeries(std::string_view columnName, const std::string& seriesName, int recordCount,
                  SourceTable& source, bool keep = true);
  // The symbol's series of the fields (symbol + ".open", ".high", ".low",
  // ".close" as "Open", "High", "Low", "Close"), fetched and tested in that
  // order; those in `kept` go into the table. False at the first that is missing.
  bool ReadSymbol(int fields, int recordCount, SourceTable& source, int kept = kAllFields);
  // The symbol's series of a field: "<symbol>.close" and the like.
  std::string SymbolSeries(std::string_view suffix) const;
  // Rebuilds the records: record i takes the date of the date series' record i
  // and, from record `firstShown` on, the value at position i + 1 of the result's
  // column of that name (the first of the name); the records before carry
  // kNullValue.
  void StoreResult(const TaTable& result, std::string_view column, std::string_view dateSeriesName,
                   int recordCount, int firstShown);
  // The same for an extra output series of the indicator, appended through
  // the control: nothing when the series is missing.
  void AppendOutput(const std::string& seriesName, const TaTable& result, std::string_view column,
                    std::string_view dateSeriesName, int recordCount, int firstShown);

  // The same from record `from` on: the records before it stay as they are, and
  // record r >= from reads position r + 1 - offset of the column (a result
  // computed over the source's records from `offset` on). The records are
  // stored in one pass.
  void StoreResultFrom(const TaTable& result, std::string_view column,
                       std::string_view dateSeriesName, int recordCount, int firstShown, int from,
                       int offset);

  // The same with values[r + 1 - offset] (as a column reads it) for record r.
  void StoreValuesFrom(const std::vector<double>& values, std::string_view dateSeriesName,
                       int recordCount, int firstShown, int from, int offset);

  // --- Recalculating from the first changed record ---
  // What LookBack answers for an indicator whose value at a record may depend on
  // later records or on the whole series: it is always recalculated in full.
  static constexpr int kWholeSeries = -1;
  // How many records before a record its value reads, so that a recalculation
  // from the first changed record can start that far back and give the same
  // values bit for bit; kWholeSeries (every indicator that has not said
  // otherwise) when there is no such bound.
  virtual int LookBack() const { return kWholeSeries; }
  // The first record whose value may differ from the last calculation's, given
  // the series this calculation reads (null entries are skipped): the first
  // change the chart's marks show in them or in the indicator's own records, or
  // in the chart's record count. 0, a full recalculation, when the last
  // calculation did not succeed, a parameter, the key or a source series is not
  // what it was, the marks were cleared without this indicator reading them, or
  // a change reaches the first value that stands in for missing ones. The
  // record count when nothing changed.
  int FirstChangedRecord(int recordCount, std::initializer_list<const ChartSeries*> sources) const;
  // Remembers what a successful calculation from record `from` read, for
  // FirstChangedRecord.
  void RememberCalculation(int recordCount, int from,
                           std::initializer_list<const ChartSeries*> sources);
  void OnChangesRead(std::uint64_t nextEpoch) override;

  // The problem texts end with this and the key.
  std::string ForIndicator(std::string_view message) const;

  // The number of parameters of the class.
  int m_paramCount = 0;

private:
  bool FindCycle(const IndicatorSeries& current, int originSlot,
                 std::vector<const ChartSeries*>& visited);
  // True when the line passes strictly within 10 pixels of y at record r.
  bool Hits(std::int64_t r, int y) const;

  // A short run of values kept inside the indicator, so that the check of a
  // tick's update reads them where it reads the rest; a longer run is not kept.
  template <typename T, std::size_t N>
  struct KeptRun {
    std::array<T, N> values{};
    std::size_t size = 0;
    // False, nothing kept, for more than N values.
    bool Assign(const T* data, std::size_t count);
    // Bit for bit.
    bool Same(const T* data, std::size_t count) const;
  };
  // What the last successful calculation read.
  struct LastCalculation {
    bool valid = false;
    int from = 0;
    std::uint64_t markEpoch = 0;
    std::uint64_t seriesEpoch = 0;
    int recordCount = 0;
    std::string name;
    std::vector<std::string> texts;
    KeptRun<double, kIndicatorParamSlots> doubles;
    KeptRun<std::int16_t, kIndicatorParamSlots> ints;
    KeptRun<const ChartSeries*, 4> sources;
  };
  LastCalculation m_lastCalculation;
  // The records a store writes or hands to the chart, kept between calculations.
  std::vector<SeriesRecord> m_storeScratch;

  // Set while RecalcDependants runs for this indicator.
  bool m_recalculatingDependants = false;
  // Made when first shown; lives as long as the indicator.
  std::unique_ptr<IndicatorDialog> m_dialog;
  IndicatorSeriesPainter m_indicatorPainter{*this};
};

// An indicator class of a fixed Indicator number and parameter count, made
// with what the control passes.
template <std::int32_t IndicatorType, int Params>
class NumberedIndicator : public IndicatorSeries {
public:
  NumberedIndicator(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel)
      : IndicatorSeries(std::move(key), type, groupSize, panel, IndicatorType, Params) {}
};

}  // namespace plotvane
