/*
 * Carries the work that indicators share around their own formulas: readying parameters, reading
 * other series as source columns, storing results by date, and dealing with the parameter dialog
 * and errors. A calculation starts in BeginCalculation, which may open the dialog and answer
 * false; Apply then comes back through ApplyDialogValues, which stores the values and calls
 * Calculate again. Sources are found by name, and one that is itself an indicator is calculated
 * first if its mark is clear. The calculated marks and the request flags are shared by these
 * paths, so the order in which they are set and cleared matters. FirstChangedRecord and
 * RememberCalculation form a pair that lets a calculation start at the first changed record.
 */
#include "chartcontrol/indicators/indicator_series.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "chartcontrol/indicators/moving_averages.h"
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/model/series_names.h"
#include "platform/services/services.h"

namespace plotvane {

namespace {

// Both views point at string literals, which live as long as the program, so they can be handed
// out without copying.
struct ParamKindText {
  std::string_view name;
  std::string_view help;
};

constexpr std::string_view kSourceHelp =
    "Calculations are based upon the source field. A source field can be the open, high, low, "
    "close, volume or any other available series";

// The position in this table is the parameter kind, so the order is fixed: an entry put in the
// middle would give each later kind its neighbour's label and help. The positions run from 0 (MA
// Type) to 35 (Bar History), the same upper end as kLastEditKind.
constexpr ParamKindText kParamKinds[] = {
    {"MA Type", "The moving average type used for smoothing the indicator"},
    {"%D MA Type", "The %D moving average type used for smoothing the indicator"},
    {"Symbol",
     "A Symbol is a group of high, low and close series that are displayed as a candle or bar "
     "chart"},
    {"Source", kSourceHelp},
    {"Source 1", kSourceHelp},
    {"Source 2",
     "The second source field. A source field can be the open, high, low, close, volume or any "
     "other available series"},
    {"Source 3",
     "The third source field. A source field can be the open, high, low, close, volume or any "
     "other available series"},
    {"Volume", "This indicator requires a volume field for calculation"},
    {"Points or Percent", "Determines the indicator output scale in points or percent"},
    {"Periods", "The number of bars to use for calculating the indicator"},
    {"Cycle 1", "The first cycle for the multi-step indicator calculations"},
    {"Cycle 2", "The second cycle for the multi-step indicator calculations"},
    {"Cycle 3", "The third cycle for the multi-step indicator calculations"},
    {"Short Term", "The short term smoothing parameter"},
    {"Long Term", "The long term smoothing parameter"},
    {"Rate of Chg", "Rate of change is expressed as momentum / close(t-n) * 100"},
    {"%K Periods", "Number of bars used in the stochastic calculation"},
    {"%K Slowing",
     "Controls smoothing of %K, where 1 is a fast stochastic and 3 is a slow stochastic"},
    {"%D Smooth", "Number of bars used in the stochastic double smoothing"},
    {"%K Smooth", "Number of bars used in the stochastic smoothing"},
    {"%D Dbl Smooth", "Controls the smoothing of %D"},
    {"%D Periods", "Number of bars used for calculating the average of %D"},
    {"%K Dbl Smooth", "Controls the smoothing of %K"},
    {"Short Cycle", "The short cycle smoothing parameter"},
    {"Long Cycle", "The long cycle smoothing parameter"},
    {"Standard Dev",
     "A statistic used as a measure of the dispersion or variation in a distribution"},
    {"R2 Scale", "The r-squared (coefficient of determination) scale"},
    {"Min AF", "Minimum acceleration factor"},
    {"Max AF", "Maximum acceleration factor"},
    {"Shift", "The percent of shift to move a series above or below another indicator"},
    {"Factor", "Keltner Factor"},
    {"Signal Periods", "The number of bars used for the MACD signal series"},
    {"Limit Move Value", "The point value of a limit move (futures only)"},
    {"Minimum Tick Value", "The dollar value of the move of the smallest tick"},
    {"Levels", "The level of smoothing periods to use in this calculation"},
    {"Bar History", "The number of bars to use in the historical calculation (e.g. 365)"},
};

// A slot that was never defined has a negative kind, so null is an ordinary answer here; the two
// callers turn it into empty text.
const ParamKindText* kindText(int kind) {
  if (kind < 0 || kind >= static_cast<int>(std::size(kParamKinds))) return nullptr;
  return &kParamKinds[kind];
}

// Returned by reference where a slot or row has no text, so it has to outlive the call; a local
// string would leave the caller with a dangling reference.
const std::string kNoText;

// Holds a flag of the control or the series for a stretch of work and puts back
// what it found, however the work ends.
class FlagRestorer {
public:
  // The old value is read in the initialiser list, before the body overwrites it. A flag that was
  // already 1 is therefore still 1 after an inner restorer ends.
  FlagRestorer(std::uint8_t& flag, std::uint8_t value) : m_flag(flag), m_saved(flag) {
    m_flag = value;
  }
  // A copy would put the saved value back a second time, possibly after the flag had been changed
  // again.
  FlagRestorer(const FlagRestorer&) = delete;
  FlagRestorer& operator=(const FlagRestorer&) = delete;
  ~FlagRestorer() { m_flag = m_saved; }

private:
  // A reference, so the flag's owner must outlive this object.
  std::uint8_t& m_flag;
  std::uint8_t m_saved;
};

}  // namespace

std::string_view ParamTypeName(int kind) {
  const ParamKindText* text = kindText(kind);
  return text != nullptr ? text->name : std::string_view();
}

std::string_view ParamTypeHelp(int kind) {
  const ParamKindText* text = kindText(kind);
  return text != nullptr ? text->help : std::string_view();
}

// The three value lists get paramCount entries each, and those sizes are the bounds the Param
// getters test. DialogRows also reads a kind and a default for each text slot, so paramCount must
// not exceed kIndicatorParamSlots, the limit DefineParam keeps.
IndicatorSeries::IndicatorSeries(std::string key, std::int32_t type, std::int32_t groupSize,
                                 ChartPanel* panel, std::int32_t indicatorType, int paramCount)
    : ChartSeries(std::move(key), type, groupSize, panel), m_paramCount(paramCount) {
  // The series' reset values are those of every new series; the calculation
  // marks start clear. Nothing is calculated before the next recalculating
  // update.
  m_paramTexts.assign(static_cast<std::size_t>(paramCount), std::string());
  m_paramDoubles.assign(static_cast<std::size_t>(paramCount), 0.0);
  m_paramInts.assign(static_cast<std::size_t>(paramCount), 0);
  m_indicatorType = indicatorType;
}

IndicatorSeries::~IndicatorSeries() = default;

// The closing step of a calculation: it sets the mark that lets SourceSeries use this series as it
// stands, and passes the control 0 where PrepareIndicator passed 1.
bool IndicatorSeries::Calculate() {
  m_calculated = 1;
  if (ChartView* control = Control()) control->NoteCalculating(0);
  return true;
}

// A slot out of range is ignored without a report. The default is kept as text whatever the kind,
// since it is shown in the dialog and becomes a value only through ApplyDialogValues.
void IndicatorSeries::DefineParam(int slot, int kind, std::string_view defaultText) {
  if (slot < 0 || slot >= kIndicatorParamSlots) return;
  m_paramKinds[static_cast<std::size_t>(slot)] = kind;
  m_paramDefaults[static_cast<std::size_t>(slot)] = std::string(defaultText);
}

// A slot beyond the parameters reads as 0, which is also the value of a parameter not yet given; a
// caller cannot tell the two apart.
std::int16_t IndicatorSeries::ParamInt(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(m_paramInts.size())) return 0;
  return m_paramInts[static_cast<std::size_t>(slot)];
}

double IndicatorSeries::ParamDbl(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(m_paramDoubles.size())) return 0.0;
  return m_paramDoubles[static_cast<std::size_t>(slot)];
}

// The reference points into the parameter list, so it must not be held across a call that may
// change the parameters; ReadSource copies the text for this reason.
const std::string& IndicatorSeries::ParamStr(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(m_paramTexts.size())) return kNoText;
  return m_paramTexts[static_cast<std::size_t>(slot)];
}

std::string IndicatorSeries::ForIndicator(std::string_view message) const {
  return std::string(message) + " for indicator " + m_name;
}

// ---------------------------------------------------------------------------
// Preparation

bool IndicatorSeries::PrepareIndicator() {
  // True lets the calculation go on. False means it must stop now, because the parameters are
  // still awaited, the dialog has just been shown or a circular reference was reported.
  ChartView* control = Control();
  if (control != nullptr) control->NoteCalculating(1);
  // A class whose first parameter has no default (a source) has defined it once
  // its kind is set.
  if (m_paramDefaults[0].empty() && m_paramKinds[0] < 0) DefineParams();
  const bool firstParamWasEmpty = ParamStr(0).empty();
  // From here on problems are put to the user in a message box; without this mark
  // ReportIndicatorError throws them to the host.
  if (m_dialogRequested) m_userParams = 1;

  // Set by ApplyDialogValues around its call of Calculate, so the circular check belongs to an
  // Apply and the dialog code below is not reached from it.
  if (m_checkCircular) {
    // An indicator whose parameters were never given waits for its dialog's
    // Apply: an update in between (another study added while the dialog is open)
    // would otherwise calculate it with the empty values and report them.
    if (firstParamWasEmpty && !m_applying && !m_fixRequested) return false;
    // CheckCircularReference answers true when it finds a circle. If the user picks OK in the
    // message box that follows, ReportIndicatorError calls this method again with m_fixRequested
    // set; that inner call ends here with true and the open dialog stays as it is.
    if (!CheckCircularReference() || m_fixRequested) return true;
    ReportIndicatorError(m_name + " has a circular reference to another indicator");
    return false;
  }
  // Three things lead on to the dialog: a first parameter that is still empty, a requested fix, or
  // a request for the dialog itself.
  if (!firstParamWasEmpty && !m_fixRequested && !m_dialogRequested) return true;

  // The parameters are asked for: the calculation waits for Apply.
  if (control != nullptr) {
    control->NoteParamDialogOpen(true);
    // Created on first need and then kept, so later requests fill and show the same dialog again.
    if (m_dialog == nullptr) m_dialog = CreateIndicatorDialog(*this, *control);
  }
  // Both requests are used up before the dialog is shown; left set, they would bring it up again
  // at the next preparation.
  m_dialogRequested = 0;
  m_fixRequested = 0;
  if (m_dialog != nullptr) m_dialog->FillAndShow(firstParamWasEmpty);
  return false;
}

// The opening step for a calculation. recordCount is written only once the preparation has
// succeeded and a control exists, so it must not be used after false.
bool IndicatorSeries::BeginCalculation(int& recordCount) {
  if (!PrepareIndicator()) return false;
  const ChartView* control = Control();
  if (control == nullptr) return false;
  recordCount = control->CountRecords();
  // A chart without records ends the calculation quietly, with no error reported.
  if (recordCount == 0) return false;
  return static_cast<int>(m_paramTexts.size()) >= m_paramCount;
}

// Periods may be at most half the records, rounded down: with 101 records 50 passes and 51 is
// reported. Both ends of the range are allowed.
bool IndicatorSeries::CheckPeriods(int periods, int minimum, int recordCount,
                                   std::string_view message) {
  if (periods >= minimum && periods <= recordCount / 2) return true;
  ReportIndicatorError(ForIndicator(message));
  return false;
}

// Tests only the two ends, so it depends on the moving average codes between kMaSimple and
// kMaWeighted having no gaps.
bool IndicatorSeries::CheckMaType(int maType) {
  if (maType >= kMaSimple && maType <= kMaWeighted) return true;
  ReportIndicatorError(ForIndicator("Invalid Moving Average Type"));
  return false;
}

// ---------------------------------------------------------------------------
// Sources

std::unique_ptr<TaColumn> IndicatorSeries::GetSourceColumn(std::string_view columnName,
                                                           std::string_view seriesName,
                                                           int recordCount) {
  // Null means the series was not found; the caller tests it with CheckSourceFound. Otherwise the
  // caller owns the column, which is a copy of the values and does not follow later changes of the
  // series.
  const ChartSeries* series = SourceSeries(columnName, seriesName);
  if (series == nullptr) return nullptr;
  const int count = std::max(recordCount, 0);
  auto column = std::make_unique<TaColumn>(count, std::string(columnName));
  FillSourceColumn(*column, *series, 0, count);
  return column;
}

// Finds a series by name and, if it is an indicator not yet calculated, calculates it before
// answering. The answer of that calculation is not looked at: the series is returned with whatever
// records it then holds.
ChartSeries* IndicatorSeries::SourceSeries(std::string_view columnName,
                                           std::string_view seriesName) {
  ChartView* control = Control();
  ChartSeries* series = FindSeriesByName(seriesName);
  if (series == nullptr) {
    // With parameters from the dialog nothing is thrown here; the null answer leads to the message
    // box through CheckSourceFound.
    if (!m_userParams && control != nullptr) {
      control->ThrowControlError(control_error::kInvalidSourceFieldNumber,
                                 InvalidSourceFieldText(columnName, m_name));
    }
    return nullptr;
  }

  // The guard ends the recursion when indicators read each other. If A reads B and B reads A, A
  // calculates B, B calculates A, and A's second request finds its guard set and takes B as it is.
  if (series->IsIndicator() && !m_sourceGuard) {
    // A source calculated on demand finishes its own calculation, which would end
    // this one's in the control's eyes: the control's flag is put back as found.
    const FlagRestorer guard(m_sourceGuard, 1);
    if (control != nullptr) {
      const ChartView::KeepCalculating calculating(*control);
      // The mark spares the work when several indicators read one source: the first reader
      // calculates it and the others use the result.
      if (!series->m_calculated) series->Calculate();
    } else if (!series->m_calculated) {
      series->Calculate();
    }
  }
  return series;
}

// Column positions count from 1 and records from 0, so position q takes record start + q - 1: with
// start 5, position 1 holds record 5. Positions past the available records become 0.
void IndicatorSeries::FillSourceColumn(TaColumn& column, const ChartSeries& series, int start,
                                       int recordCount) {
  const int count = std::max(recordCount, 0);
  const std::vector<SeriesRecord>& records = series.Records();
  const std::size_t available = std::min(records.size(), static_cast<std::size_t>(count));
  // Missing values take the series' first value that is neither missing nor 0.
  double fill = 0.0;
  for (std::size_t i = 0; i < available; ++i) {
    const double v = records[i].Value;
    if (v != kNullValue && v != 0.0) {
      fill = v;
      break;
    }
  }
  const int positions = column.RecordCount();
  double* values = column.Data();
  for (int q = 1; q <= positions; ++q) {
    const auto i = static_cast<std::size_t>(q - 1 + std::max(start, 0));
    double v = 0.0;
    if (i < available) {
      v = records[i].Value;
      if (v == kNullValue) v = fill;
    }
    values[q] = v;
  }
}

bool IndicatorSeries::CheckSourceFound(const TaColumn* column, std::string_view seriesName) {
  if (column != nullptr) return true;
  // The cast picks the overload for series; a bare nullptr would fit both overloads and not
  // compile.
  return CheckSourceFound(static_cast<const ChartSeries*>(nullptr), seriesName);
}

bool IndicatorSeries::CheckSourceFound(const ChartSeries* series, std::string_view seriesName) {
  if (series != nullptr) return true;
  ReportIndicatorError("Missing source field " + std::string(seriesName) + " for indicator " +
                       m_name);
  return false;
}

bool IndicatorSeries::ReadSource(int slot, std::string_view columnName, int recordCount,
                                 SourceTable& source) {
  // A copy: a source calculated on demand may change this indicator's parameters.
  const std::string seriesName = ParamStr(slot);
  return ReadSeries(columnName, seriesName, recordCount, source);
}

// Reads one series into the table, or with keep false only makes sure that it exists and is
// calculated. On false the problem has already been reported, so the caller just returns.
bool IndicatorSeries::ReadSeries(std::string_view columnName, const std::string& seriesName,
                                 int recordCount, SourceTable& source, bool keep) {
  std::unique_ptr<TaColumn> column = GetSourceColumn(columnName, seriesName, recordCount);
  if (!CheckSourceFound(column.get(), seriesName)) return false;
  if (!keep) return true;
  // The table takes over the column, so source.column is a plain pointer into it and is of no use
  // once the table is gone.
  source.column = &source.table->AddColumn(std::move(column));
  source.cursor.Bind(*source.table);
  return true;
}

// The symbol is the first parameter: ABC with the suffix .high names the series ABC.high.
std::string IndicatorSeries::SymbolSeries(std::string_view suffix) const {
  return ParamStr(0) + std::string(suffix);
}

// fields says which series must exist and kept which of them enter the table; a bit set only in
// kept has no effect. Reading stops at the first missing series, with the columns read before it
// already in the table.
bool IndicatorSeries::ReadSymbol(int fields, int recordCount, SourceTable& source, int kept) {
  struct Field {
    int bit;
    std::string_view column;
    std::string_view suffix;
  };
  // The order here is the order in which columns are added, so source.column ends up at the last
  // kept one, for instance Close when all four are kept.
  static constexpr Field kFields[] = {{kOpenField, "Open", ".open"},
                                      {kHighField, "High", ".high"},
                                      {kLowField, "Low", ".low"},
                                      {kCloseField, "Close", ".close"}};
  for (const Field& field : kFields) {
    if ((fields & field.bit) == 0) continue;
    if (!ReadSeries(field.column, SymbolSeries(field.suffix), recordCount, source,
                    (kept & field.bit) != 0)) {
      return false;
    }
  }
  return true;
}

namespace {

// Each record of a result from record `from` on: the date series' date of
// record r and, from record `firstShown` on, the result's value at position
// r + 1 - offset (valueAt), kNullValue before.
template <typename ValueAt, typename Append>
void ForEachRecordFrom(const ChartSeries* dates, ValueAt valueAt, int recordCount, int firstShown,
                       Append append, int from, int offset) {
  // Without a date series nothing is appended, so the caller is left with an empty run.
  if (dates == nullptr) return;
  const std::vector<SeriesRecord>& dateRecords = dates->Records();
  // A date series shorter than recordCount sets the limit, since each value needs a date.
  const std::size_t count =
      std::min(dateRecords.size(), static_cast<std::size_t>(std::max(recordCount, 0)));
  for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < count; ++i) {
    const int record = static_cast<int>(i);
    // The offset serves results calculated from a shortened column. If that column began at record
    // 190, record 200 is at position 200 + 1 - 190 = 11; with offset 0 it is at position 201.
    const double value = record >= firstShown ? valueAt(record + 1 - offset) : kNullValue;
    append(dateRecords[i].JDate, value);
  }
}

// The same with the values of a result's column of that name (-1 for a column
// the result does not hold), looked up once.
template <typename Append>
void ForEachResultRecord(const ChartSeries* dates, const TaTable& result, std::string_view column,
                         int recordCount, int firstShown, Append append, int from = 0,
                         int offset = 0) {
  const TaColumn* values = result.Find(column);
  ForEachRecordFrom(
      dates, [values](int position) { return values != nullptr ? values->Value(position) : -1.0; },
      recordCount, firstShown, append, from, offset);
}

}  // namespace

// The full store: from 0 and offset 0 write the result from the first record on, with position 1
// belonging to record 0.
void IndicatorSeries::StoreResult(const TaTable& result, std::string_view column,
                                  std::string_view dateSeriesName, int recordCount,
                                  int firstShown) {
  StoreResultFrom(result, column, dateSeriesName, recordCount, firstShown, 0, 0);
}

void IndicatorSeries::StoreResultFrom(const TaTable& result, std::string_view column,
                                      std::string_view dateSeriesName, int recordCount,
                                      int firstShown, int from, int offset) {
  // The scratch list is a member so that its memory is reused from one store to the next. It is
  // filled and used up within a single call and carries nothing over.
  m_storeScratch.clear();
  ForEachResultRecord(
      FindSeriesByName(dateSeriesName), result, column, recordCount, firstShown,
      [this](double date, double value) {
        m_storeScratch.push_back({date, value});
      },
      from, offset);
  // The first entry of the run belongs to record from, so the position must be clamped at 0
  // exactly as the loop that filled the run clamps it.
  RewriteFrom(static_cast<std::size_t>(std::max(from, 0)), m_storeScratch);
}

// Like StoreResultFrom, for values in a plain vector laid out like a column: index 0 is not a
// position, and the value of record r is at index r + 1 - offset. The index is not checked here,
// so the vector must reach the last record stored.
void IndicatorSeries::StoreValuesFrom(const std::vector<double>& values,
                                      std::string_view dateSeriesName, int recordCount,
                                      int firstShown, int from, int offset) {
  m_storeScratch.clear();
  ForEachRecordFrom(
      FindSeriesByName(dateSeriesName),
      [&values](int position) {
        return TaColumn::AsRead(values[static_cast<std::size_t>(position)]);
      },
      recordCount, firstShown,
      [this](double date, double value) {
        m_storeScratch.push_back({date, value});
      },
      from, offset);
  RewriteFrom(static_cast<std::size_t>(std::max(from, 0)), m_storeScratch);
}

// ---------------------------------------------------------------------------
// Recalculating from the first changed record

namespace {

// The record whose value stands in for the missing ones when the series is read
// as a source column (GetSourceColumn); the count when there is none.
std::size_t FillRecord(const std::vector<SeriesRecord>& records, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const double v = records[i].Value;
    if (v != kNullValue && v != 0.0) return i;
  }
  return count;
}

}  // namespace

// The room is fixed at N. A longer run is refused and the kept one left as it was, which
// RememberCalculation turns into a calculation that is not valid for reuse.
template <typename T, std::size_t N>
bool IndicatorSeries::KeptRun<T, N>::Assign(const T* data, std::size_t count) {
  if (count > N) return false;
  std::copy_n(data, count, values.begin());
  size = count;
  return true;
}

// Comparing bytes makes a NaN equal to itself, while 0.0 and -0.0 count as different and merely
// cost a full calculation. An empty run is settled before memcmp, whose pointers may then be null.
template <typename T, std::size_t N>
bool IndicatorSeries::KeptRun<T, N>::Same(const T* data, std::size_t count) const {
  return count == size && (count == 0 || std::memcmp(values.data(), data, count * sizeof(T)) == 0);
}

// Answers the record from which the result has to be calculated again; 0 means all of it. Any
// difference from the remembered name, parameters, sources or epochs gives 0, and so does an
// indicator whose look-back is the whole series.
int IndicatorSeries::FirstChangedRecord(int recordCount,
                                        std::initializer_list<const ChartSeries*> sources) const {
  const LastCalculation& last = m_lastCalculation;
  const ChartView* control = Control();
  if (!last.valid || control == nullptr || LookBack() == kWholeSeries) return 0;
  // Doubles compare bit for bit: a parameter that is not a number stays itself.
  if (last.markEpoch != control->ChangeMarkEpoch() || last.seriesEpoch != control->SeriesEpoch() ||
      last.name != m_name || !last.sources.Same(sources.begin(), sources.size()) ||
      !last.ints.Same(m_paramInts.data(), m_paramInts.size()) ||
      !last.doubles.Same(m_paramDoubles.data(), m_paramDoubles.size()) ||
      last.texts != m_paramTexts) {
    return 0;
  }
  const auto count = static_cast<std::size_t>(std::max(recordCount, 0));
  // The earliest limit wins. With 501 records now, 500 at the last calculation, 500 stored here
  // and a source changed from 499, the loop below brings the answer down to 499.
  std::size_t from = std::min({count, static_cast<std::size_t>(last.recordCount),
                               static_cast<std::size_t>(RecordCount()), ChangedFrom()});
  for (const ChartSeries* source : sources) {
    if (source == nullptr) continue;
    const std::size_t changed = source->ChangedFrom();
    if (changed <= FillRecord(source->Records(), std::min(count, source->Records().size()))) {
      return 0;
    }
    from = std::min(from, changed);
  }
  return static_cast<int>(from);
}

// Records what FirstChangedRecord compares with next time. The sources must be passed in the same
// order in both calls, because they are compared as a run of pointers.
void IndicatorSeries::RememberCalculation(int recordCount, int from,
                                          std::initializer_list<const ChartSeries*> sources) {
  LastCalculation& last = m_lastCalculation;
  last.from = from;
  const ChartView* control = Control();
  last.valid = control != nullptr;
  if (control == nullptr) return;
  last.markEpoch = control->ChangeMarkEpoch();
  last.seriesEpoch = control->SeriesEpoch();
  last.recordCount = recordCount;
  last.name = m_name;
  last.texts = m_paramTexts;
  // Parameters or sources too many to keep: the next calculation is in full.
  last.valid = last.doubles.Assign(m_paramDoubles.data(), m_paramDoubles.size()) &&
               last.ints.Assign(m_paramInts.data(), m_paramInts.size()) &&
               last.sources.Assign(sources.begin(), sources.size());
}

// Moves the remembered epoch on only if it is the one just before: remembered 7 and next 8 becomes
// 8 and the next calculation can be partial, while a remembered 5 stays, no longer matches and
// forces a full one.
void IndicatorSeries::OnChangesRead(std::uint64_t nextEpoch) {
  ChartSeries::OnChangesRead(nextEpoch);
  // Calculated in the update that read the marks: it has seen every change.
  if (m_calculated && m_lastCalculation.markEpoch + 1 == nextEpoch) {
    m_lastCalculation.markEpoch = nextEpoch;
  }
}

// Writes to another series, given by name, where StoreResult writes to this one. It covers the
// records from 0 on, so it suits a line that AddOutputSeries has just emptied.
void IndicatorSeries::AppendOutput(const std::string& seriesName, const TaTable& result,
                                   std::string_view column, std::string_view dateSeriesName,
                                   int recordCount, int firstShown) {
  ChartView* control = Control();
  if (control == nullptr) return;
  // The run is handed over whole: one call to the chart, not one a record.
  m_storeScratch.clear();
  ForEachResultRecord(FindSeriesByName(dateSeriesName), result, column, recordCount, firstShown,
                      [this](double date, double value) {
                        m_storeScratch.push_back({date, value});
                      });
  control->AppendSeriesValues(seriesName, m_storeScratch);
}

// ---------------------------------------------------------------------------
// The parameter dialog

namespace {

// The kinds whose value is a double; the others up to kLastEditKind are whole
// numbers, those above have no box.
bool IsDoubleKind(int kind) {
  return (kind >= typelib::ptR2Scale && kind <= typelib::ptFactor) ||
         kind == typelib::ptLimitMoveValue || kind == typelib::ptMinTickVal;
}
constexpr int kLastEditKind = 35;

// Enough digits that reading the text back gives the same double.
std::string DoubleText(double value) {
  // The shortest text that reads back as the same double needs at most 24 characters, so 32 are
  // enough and the conversion's error code need not be tested. 0.1 gives 0.1, without trailing
  // digits.
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

// Built at the first call and shared afterwards. The order of the codes is the order of the
// dialog's list.
const std::vector<std::string>& MaTypeNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const int code : {kMaSimple, kMaExponential, kMaTimeSeries, kMaTriangular, kMaVariable,
                           kMaVidya, kMaWeighted}) {
      list.push_back(MaTypeName(code));
    }
    return list;
  }();
  return names;
}

// The first item equal to the text without regard to case; `fallback` when none is.
std::string ItemLike(const std::vector<std::string>& items, std::string_view text,
                     std::string fallback) {
  // The answer is the list's own spelling, not that of the text, so abc.close finds and returns
  // ABC.CLOSE and the box shows one of its items.
  for (const std::string& item : items) {
    if (NameEquals(item, text)) return item;
  }
  return fallback;
}

}  // namespace

// Makes one row per parameter slot, in slot order; ApplyDialogValues reads the texts back by the
// same positions. When the first parameter was empty the rows show the defaults, otherwise the
// current values.
std::vector<ParamDialogRow> IndicatorSeries::DialogRows(bool firstParamWasEmpty) const {
  const ChartView* control = Control();
  // The chart's series (those with at least two records, not this one) and its
  // symbols, in capitals, in the order met.
  std::vector<std::string> seriesNames;
  std::vector<std::string> symbols;
  const std::string ownName = UpperName(m_name);
  if (control != nullptr) {
    for (const std::unique_ptr<ChartPanel>& panel : control->State().m_panels) {
      for (int i = 0; i < panel->SeriesCount(); ++i) {
        const ChartSeries* series = panel->SeriesAt(i);
        const std::string upper = UpperName(series->m_name);
        // This indicator is left out so that it is not offered as its own source. The two-record
        // minimum applies to the series list only; a symbol is still taken from a shorter series.
        if (upper != ownName && series->RecordCount() >= 2) seriesNames.push_back(upper);
        const std::size_t dot = upper.find('.');
        // The symbol is what stands before the first dot: ABC.CLOSE gives ABC. A name without a
        // dot, or one starting with it, has no symbol.
        if (dot == std::string::npos || dot == 0) continue;
        const std::string symbol = upper.substr(0, dot);
        if (std::find(symbols.begin(), symbols.end(), symbol) == symbols.end()) {
          symbols.push_back(symbol);
        }
      }
    }
  }

  std::vector<ParamDialogRow> rows;
  // The series the Source 1 to Source 3 rows propose.
  std::vector<std::string> sourcesShown;
  for (int slot = 0; slot < static_cast<int>(m_paramTexts.size()); ++slot) {
    const std::size_t at = static_cast<std::size_t>(slot);
    const int kind = m_paramKinds[at];
    const std::string& fallback = m_paramDefaults[at];
    ParamDialogRow row;
    row.label = std::string(ParamTypeName(kind));
    // Fills the row as a list with the text always one of its items: a text that matches none
    // falls back to the first item, and an empty list gives an empty text.
    const auto list = [&row](const std::vector<std::string>& items, const std::string& text) {
      row.box = ParamDialogRow::Box::kList;
      row.items = items;
      row.text = ItemLike(items, text, items.empty() ? std::string() : items.front());
    };
    if (kind == typelib::ptMAType || kind == typelib::ptPctDMAType) {
      list(MaTypeNames(), firstParamWasEmpty ? fallback : MaTypeName(ParamInt(slot)));
    } else if (kind == typelib::ptSymbol) {
      list(symbols, firstParamWasEmpty ? fallback : ParamStr(slot));
    } else if (kind >= typelib::ptSource && kind <= typelib::ptVolume) {
      list(seriesNames, firstParamWasEmpty ? fallback : ParamStr(slot));
      if (firstParamWasEmpty && kind == typelib::ptVolume) {
        // The names are already in capitals, so a plain search for VOL finds a series such as
        // ABC.VOLUME. Without a match the default or first item stays.
        const auto volume = std::find_if(seriesNames.begin(), seriesNames.end(), [](auto& name) {
          return name.find("VOL") != std::string::npos;
        });
        if (volume != seriesNames.end()) row.text = *volume;
      }
      if (kind >= typelib::ptSource1 && kind <= typelib::ptSource3) {
        // An indicator of several sources refuses one series twice: a source
        // not given yet proposes the first series no earlier source row shows.
        const auto shown = [&sourcesShown](const std::string& name) {
          return std::find(sourcesShown.begin(), sourcesShown.end(), name) != sourcesShown.end();
        };
        // With A.OPEN and A.HIGH in the list and both defaults unmatched, Source 1 shows A.OPEN
        // and Source 2 moves on to A.HIGH. If each series is already shown, the repeated one
        // stays.
        if ((firstParamWasEmpty || ParamStr(slot).empty()) && shown(row.text)) {
          const auto other = std::find_if_not(seriesNames.begin(), seriesNames.end(), shown);
          if (other != seriesNames.end()) row.text = *other;
        }
        sourcesShown.push_back(row.text);
      }
    } else if (kind == typelib::ptPointsOrPercent) {
      list({"Points", "Percent"},
           firstParamWasEmpty ? fallback : (ParamInt(slot) == 1 ? "Points" : "Percent"));
    } else if (kind >= 0 && kind <= kLastEditKind) {
      row.box = ParamDialogRow::Box::kEdit;
      if (IsDoubleKind(kind)) {
        const double value = ParamDbl(slot);
        // A stored 0 counts as not given, so the box shows the default in its place; the whole
        // numbers below follow the same rule.
        row.text = !firstParamWasEmpty && value != 0.0 ? DoubleText(value) : fallback;
      } else {
        const int value = ParamInt(slot);
        row.text = !firstParamWasEmpty && value != 0 ? std::to_string(value) : fallback;
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Takes the dialog's texts in three steps: check the whole numbers, store the values by kind, then
// calculate. Only if no fix was asked for is the dialog hidden and the indicators reading this one
// calculated again.
void IndicatorSeries::ApplyDialogValues(const std::vector<std::string>& rowTexts,
                                        std::int32_t color) {
  ChartView* control = Control();
  const int slotCount = static_cast<int>(m_paramTexts.size());
  // Fewer texts than slots are allowed, the rest reading as empty. The written return type keeps
  // this a reference; without it the lambda would return a copy.
  const auto text = [&rowTexts](int slot) -> const std::string& {
    return static_cast<std::size_t>(slot) < rowTexts.size()
               ? rowTexts[static_cast<std::size_t>(slot)]
               : kNoText;
  };
  // Whole numbers outside 16 bits are refused before anything is stored.
  for (int slot = 0; slot < slotCount; ++slot) {
    const int kind = m_paramKinds[static_cast<std::size_t>(slot)];
    if (kind < typelib::ptPeriods || kind > kLastEditKind || IsDoubleKind(kind)) continue;
    // An empty text or one that does not start with a number reads as 0 and passes. 32767 is
    // accepted and 40000 refused, where the cast further down would otherwise have changed its
    // value.
    const long value = std::atol(text(slot).c_str());
    if (value >= INT16_MIN && value <= INT16_MAX) continue;
    ReportIndicatorError(ForIndicator("Invalid " + std::string(ParamTypeName(kind))));
    m_fixRequested = 0;
    m_checkCircular = 0;
    return;
  }
  for (int slot = 0; slot < slotCount; ++slot) {
    const std::size_t at = static_cast<std::size_t>(slot);
    const int kind = m_paramKinds[at];
    const std::string& value = text(slot);
    // The order of the tests matters: the list kinds also lie between 0 and kLastEditKind, so they
    // must be taken out first or a series name would be parsed as a number.
    if (kind == typelib::ptMAType || kind == typelib::ptPctDMAType) {
      m_paramInts[at] = static_cast<std::int16_t>(MaTypeCode(value));
    } else if (kind >= typelib::ptSymbol && kind <= typelib::ptVolume) {
      m_paramTexts[at] = value;
    } else if (kind == typelib::ptPointsOrPercent) {
      m_paramInts[at] = NameEquals(value, "Points") ? 1 : 2;
    } else if (kind >= 0 && kind <= kLastEditKind && IsDoubleKind(kind)) {
      m_paramDoubles[at] = std::atof(value.c_str());
    } else if (kind >= 0 && kind <= kLastEditKind) {
      m_paramInts[at] = static_cast<std::int16_t>(std::atol(value.c_str()));
    }
  }
  // Clears the marks so that sources are calculated afresh instead of being used as they were
  // before Apply.
  if (control != nullptr) control->ResetCalculatedFlags();
  m_color = color;
  // Must be set before Calculate: it sends PrepareIndicator into the circular check, away from the
  // branch that would open the dialog again.
  m_checkCircular = 1;
  if (control != nullptr) control->NoteParamDialogOpen(true);
  {
    // Lets PrepareIndicator go on even when the first parameter is empty, so that the empty value
    // is reported now and not waited for.
    const FlagRestorer applying(m_applying, 1);
    Calculate();
  }
  // Still set if a problem came up during Calculate and the user chose to fix it; the dialog then
  // stays open with its values.
  if (!m_fixRequested) {
    if (control != nullptr) control->NoteParamDialogOpen(false);
    if (m_dialog != nullptr) m_dialog->HideDialog();
    if (control != nullptr) control->ResetCalculatedFlags();
    // The marks are cleared so that the dependants calculate anew, but this one is set again at
    // once: a dependant reading this indicator then takes the fresh result and does not calculate
    // it a second time.
    m_calculated = 1;
    RecalcDependants();
    if (control != nullptr) control->SetObjectTimer("", 2, 1);
  }
  m_fixRequested = 0;
  m_checkCircular = 0;
}

// Only an indicator that is neither calculated nor holds any record goes. The text passed on is a
// command to ReportIndicatorError, which recognises it and skips the question to the user.
void IndicatorSeries::RemoveIfEmpty() {
  if (m_calculated || RecordCount() != 0) return;
  if (ChartView* control = Control()) control->FireHideDialog();
  ReportIndicatorError("remove indicator");
}

// ---------------------------------------------------------------------------
// Problems

void IndicatorSeries::ReportIndicatorError(const std::string& message) {
  // A problem ends in one of three ways: thrown to the host when the parameters did not come from
  // the dialog, handed back to the user to fix, or removal of the indicator. A request for removal
  // goes straight to the last.
  ChartView* control = Control();
  if (m_dialog != nullptr) m_dialog->ClearClosedByButton();
  const std::string lower = LowerName(message);
  // The decision rests on the wording, compared in small letters, so PrepareIndicator's message
  // must keep the words circular reference.
  if (m_dialog != nullptr && lower.find("circular reference") != std::string::npos) {
    m_dialog->DisableCancel();
  }
  const bool removal = lower.find("remove indicator") != std::string::npos;
  if (!removal) {
    if (!m_userParams) {
      if (control != nullptr) {
        control->ThrowControlError(control_error::kIndicatorProblemNumber, message);
      }
      return;
    }
    if (m_dialog != nullptr && control != nullptr) {
      const int answer = control->Dialogs().services.messageBox(
          message + "\nClick OK to fix the problem or click\nCancel to remove " + m_name,
          platform::kMbOkCancel | platform::kMbExclamation, "Error:");
      if (answer != platform::kAnswerCancel) {
        // Set before the call, because PrepareIndicator opens the dialog on this flag. During an
        // Apply it stays set afterwards and tells ApplyDialogValues to leave the dialog open.
        m_fixRequested = 1;
        PrepareIndicator();
        control->FireHideDialog();
        return;
      }
      m_dialog->HideDialog();
    }
  }

  // The indicator goes: its extra lines at once, itself with the recalculating
  // update that follows.
  m_removePending = 1;
  if (control == nullptr) return;
  // Each removal changes the list being walked, so both loops are left and the scan starts over.
  // It ends with the first pass that finds nothing to remove.
  for (bool removed = true; removed;) {
    removed = false;
    for (const std::unique_ptr<ChartPanel>& panel : control->State().m_panels) {
      if (!panel->m_visible) continue;
      for (int i = 0; i < panel->SeriesCount() && !removed; ++i) {
        ChartSeries* series = panel->SeriesAt(i);
        // The owner key is what AddOutputSeries wrote, so the lines this indicator added are found
        // by its name, while the indicator itself is passed over.
        if (series == this || series->m_ownerKey != m_name) continue;
        series->Rename({});
        control->RetireSeries(panel->TakeSeries(series));
        removed = true;
      }
      if (removed) break;
    }
  }
  control->SetObjectTimer("", 3, 500);
  control->FireHideDialog();
}

// Gets the extra line of that name, adding it to this indicator's panel if there is none. An
// existing series of the name is reused and emptied. The pointer is not the caller's to delete,
// and null means the line could not be had.
ChartSeries* IndicatorSeries::AddOutputSeries(const std::string& name) {
  ChartView* control = Control();
  if (control == nullptr) return nullptr;
  if (FindSeriesByName(name) == nullptr && m_panel != nullptr) {
    control->AddChartSeries(name, typelib::stLineChart, m_panel->m_index);
  }
  ChartSeries* series = FindSeriesByName(name);
  if (series == nullptr) return nullptr;
  series->ClearRecords();
  // Ties the line to this indicator: ReportIndicatorError removes it along with its owner, and
  // FindCycle treats reading it as reading the owner.
  series->m_ownerKey = m_name;
  return series;
}

// ---------------------------------------------------------------------------
// References between indicators

bool IndicatorSeries::CheckCircularReference() {
  // True means a circle was found, and the parameter that led into it has then been cleared.
  // Starting with this series in the visited list keeps it from being queued again.
  std::vector<const ChartSeries*> visited{this};
  return FindCycle(*this, -1, visited);
}

// Follows the sources of sources until one reads this indicator. The slot carried along is the
// parameter of this indicator where the path began, -1 standing for the start. If parameter 1
// names B, B reads C and C reads this indicator, slot 1 travels through B to C and parameter 1 is
// the one cleared.
bool IndicatorSeries::FindCycle(const IndicatorSeries& current, int originSlot,
                                std::vector<const ChartSeries*>& visited) {
  // The walk goes through the series' parameter texts alone, so series that are
  // not indicators (no parameters) end it.
  struct Frame {
    const ChartSeries* series;
    int originSlot;
  };
  std::vector<Frame> pending{{&current, originSlot}};
  while (!pending.empty()) {
    const Frame frame = pending.back();
    pending.pop_back();
    const std::vector<std::string>& texts = frame.series->m_paramTexts;
    for (std::size_t s = 0; s < texts.size(); ++s) {
      if (texts[s].empty()) continue;
      const ChartSeries* source = FindSeriesByName(texts[s]);
      if (source == nullptr) continue;
      const int slot = frame.originSlot < 0 ? static_cast<int>(s) : frame.originSlot;
      // A source closes the circle if one of its parameters names this indicator, or if it is one
      // of this indicator's own extra lines.
      const bool readsOrigin =
          std::any_of(source->m_paramTexts.begin(), source->m_paramTexts.end(),
                      [this](const std::string& text) { return NameEquals(text, m_name); }) ||
          NameEquals(source->m_ownerKey, m_name);
      if (readsOrigin) {
        if (slot >= 0 && slot < static_cast<int>(m_paramTexts.size())) {
          m_paramTexts[static_cast<std::size_t>(slot)].clear();
        }
        return true;
      }
      // Without this, two other indicators that read each other would keep the walk going for
      // ever; it also spares a source reached by two paths a second visit.
      if (std::find(visited.begin(), visited.end(), source) != visited.end()) continue;
      visited.push_back(source);
      pending.push_back({source, slot});
    }
  }
  return false;
}

// Calculates the indicators that name this one as a parameter, then those that name them in turn.
// For a chain where C reads B and B reads A, a call on A calculates B and then, through B's own
// call, C.
void IndicatorSeries::RecalcDependants() {
  ChartView* control = Control();
  if (control == nullptr || m_recalculatingDependants) return;
  m_recalculatingDependants = true;
  struct Clear {
    // The destructor clears the flag however the method is left. While it is set a nested call
    // returns at once, so a circle of readers comes to an end.
    bool& flag;
    ~Clear() { flag = false; }
  } clear{m_recalculatingDependants};

  // Walked by index with the sizes read again at each turn, because a calculation may add series
  // while the loop runs, as AddOutputSeries does.
  for (std::size_t p = 0; p < control->State().m_panels.size(); ++p) {
    ChartPanel& panel = *control->State().m_panels[p];
    for (int i = 0; i < panel.SeriesCount(); ++i) {
      ChartSeries* reader = panel.SeriesAt(i);
      if (reader == nullptr || !reader->IsIndicator()) continue;
      // The texts are copied: the calculation may change them.
      const std::vector<std::string> texts = reader->m_paramTexts;
      for (const std::string& text : texts) {
        if (!NameEquals(text, m_name)) continue;
        {
          const ChartView::KeepCalculating calculating(*control, 1);
          reader->Calculate();
        }
        // The walk holds plain series, and the next level down exists only for an IndicatorSeries,
        // hence the cast.
        if (auto* indicator = dynamic_cast<IndicatorSeries*>(reader)) {
          indicator->RecalcDependants();
        }
      }
    }
  }
}

}  // namespace plotvane
