#include "chartcontrol/indicators/indicator_series.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "chartcontrol/core/chart_panel.h"
#include "chartcontrol/core/plotvane_ctrl.h"
#include "chartcontrol/core/series_names.h"
#include "chartcontrol/indicators/moving_averages.h"

namespace plotvane {

namespace {

struct ParamKindText {
  std::string_view name;
  std::string_view help;
};

constexpr std::string_view kSourceHelp =
    "Calculations are based upon the source field. A source field can be the open, high, low, "
    "close, volume or any other available series";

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

const ParamKindText* kindText(int kind) {
  if (kind < 0 || kind >= static_cast<int>(std::size(kParamKinds))) return nullptr;
  return &kParamKinds[kind];
}

const std::string kNoText;

// Holds a flag of the control or the series for a stretch of work and puts back
// what it found, however the work ends.
class FlagRestorer {
public:
  FlagRestorer(std::uint8_t& flag, std::uint8_t value) : m_flag(flag), m_saved(flag) {
    m_flag = value;
  }
  FlagRestorer(const FlagRestorer&) = delete;
  FlagRestorer& operator=(const FlagRestorer&) = delete;
  ~FlagRestorer() { m_flag = m_saved; }

private:
  std::uint8_t& m_flag;
  std::uint8_t m_saved;
};

}  // namespace

std::string ParamDialogUnavailableText(std::string_view indicatorKey) {
  return "Indicator parameter dialog not available for indicator " + std::string(indicatorKey);
}

std::string_view ParamTypeName(int kind) {
  const ParamKindText* text = kindText(kind);
  return text != nullptr ? text->name : std::string_view();
}

std::string_view ParamTypeHelp(int kind) {
  const ParamKindText* text = kindText(kind);
  return text != nullptr ? text->help : std::string_view();
}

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

bool IndicatorSeries::Calculate() {
  m_calculated = 1;
  if (CPlotvaneCtrl* control = Control()) control->m_calculating = 0;
  return true;
}

void IndicatorSeries::DefineParam(int slot, int kind, std::string_view defaultText) {
  if (slot < 0 || slot >= kIndicatorParamSlots) return;
  m_paramKinds[static_cast<std::size_t>(slot)] = kind;
  m_paramDefaults[static_cast<std::size_t>(slot)] = std::string(defaultText);
}

std::int16_t IndicatorSeries::ParamInt(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(m_paramInts.size())) return 0;
  return m_paramInts[static_cast<std::size_t>(slot)];
}

double IndicatorSeries::ParamDbl(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(m_paramDoubles.size())) return 0.0;
  return m_paramDoubles[static_cast<std::size_t>(slot)];
}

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
  CPlotvaneCtrl* control = Control();
  if (control != nullptr) control->m_calculating = 1;
  if (m_paramDefaults[0].empty()) DefineParams();
  // A request for the dialog does not by itself switch the indicator to telling
  // the user of its problems: with no dialog to fix them in, every problem would
  // remove the indicator.

  if (m_checkCircular) {
    if (!CheckCircularReference() || m_fixRequested) return true;
    ReportIndicatorError(m_name + " has a circular reference to another indicator");
    return false;
  }
  if (!ParamStr(0).empty() && !m_fixRequested && !m_dialogRequested) return true;

  // The parameters would be asked for here. The request is used up, so that the
  // next calculation does not ask again unless the first parameter is still empty.
  m_dialogRequested = 0;
  m_fixRequested = 0;
  if (control != nullptr) {
    control->ThrowControlError(control_error::kParamDialogUnavailableNumber,
                               ParamDialogUnavailableText(m_name));
  }
  return false;
}

bool IndicatorSeries::BeginCalculation(int& recordCount) {
  if (!PrepareIndicator()) return false;
  const CPlotvaneCtrl* control = Control();
  if (control == nullptr) return false;
  recordCount = control->CountRecords();
  if (recordCount == 0) return false;
  return static_cast<int>(m_paramTexts.size()) >= m_paramCount;
}

bool IndicatorSeries::CheckPeriods(int periods, int minimum, int recordCount,
                                   std::string_view message) {
  if (periods >= minimum && periods <= recordCount / 2) return true;
  ReportIndicatorError(ForIndicator(message));
  return false;
}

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
  CPlotvaneCtrl* control = Control();
  ChartSeries* series = FindSeriesByName(seriesName);
  if (series == nullptr) {
    if (!m_userParams && control != nullptr) {
      control->ThrowControlError(control_error::kInvalidSourceFieldNumber,
                                 InvalidSourceFieldText(columnName, m_name));
    }
    return nullptr;
  }

  if (series->IsIndicator() && !m_sourceGuard) {
    // A source calculated on demand finishes its own calculation, which would end
    // this one's in the control's eyes: the control's flag is put back as found.
    const FlagRestorer guard(m_sourceGuard, 1);
    if (control != nullptr) {
      const FlagRestorer calculating(control->m_calculating, control->m_calculating);
      if (!series->m_calculated) series->Calculate();
    } else if (!series->m_calculated) {
      series->Calculate();
    }
  }

  const int count = std::max(recordCount, 0);
  const std::vector<SeriesRecord>& records = series->Records();
  const std::size_t available = std::min(records.size(), static_cast<std::size_t>(count));
  double fill = 0.0;
  for (std::size_t i = 0; i < available; ++i) {
    const double v = records[i].Value;
    if (v != kNullValue && v != 0.0) {
      fill = v;
      break;
    }
  }
  auto column = std::make_unique<TaColumn>(count, std::string(columnName));
  for (std::size_t i = 0; i < available; ++i) {
    const double v = records[i].Value;
    column->SetValue(static_cast<int>(i) + 1, v == kNullValue ? fill : v);
  }
  return column;
}

bool IndicatorSeries::CheckSourceFound(const TaColumn* column, std::string_view seriesName) {
  if (column != nullptr) return true;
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

bool IndicatorSeries::ReadSeries(std::string_view columnName, const std::string& seriesName,
                                 int recordCount, SourceTable& source, bool keep) {
  std::unique_ptr<TaColumn> column = GetSourceColumn(columnName, seriesName, recordCount);
  if (!CheckSourceFound(column.get(), seriesName)) return false;
  if (!keep) return true;
  source.column = &source.table->AddColumn(std::move(column));
  source.cursor.Bind(*source.table);
  return true;
}

std::string IndicatorSeries::SymbolSeries(std::string_view suffix) const {
  return ParamStr(0) + std::string(suffix);
}

bool IndicatorSeries::ReadSymbol(int fields, int recordCount, SourceTable& source, int kept) {
  struct Field {
    int bit;
    std::string_view column;
    std::string_view suffix;
  };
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

// Each record of a result: the date series' date of record r and, from record
// `firstShown` on, the column's value at position r + 1 (-1 for a column the
// result does not hold), kNullValue before.
template <typename Append>
void ForEachResultRecord(const ChartSeries* dates, const TaTable& result, std::string_view column,
                         int recordCount, int firstShown, Append append) {
  if (dates == nullptr) return;
  // The column is looked up once; the records read it by position.
  const TaColumn* values = result.Find(column);
  const std::vector<SeriesRecord>& dateRecords = dates->Records();
  const std::size_t count =
      std::min(dateRecords.size(), static_cast<std::size_t>(std::max(recordCount, 0)));
  for (std::size_t i = 0; i < count; ++i) {
    const int record = static_cast<int>(i);
    double value = kNullValue;
    if (record >= firstShown) value = values != nullptr ? values->Value(record + 1) : -1.0;
    append(dateRecords[i].JDate, value);
  }
}

}  // namespace

void IndicatorSeries::StoreResult(const TaTable& result, std::string_view column,
                                  std::string_view dateSeriesName, int recordCount,
                                  int firstShown) {
  ClearRecords();
  ForEachResultRecord(FindSeriesByName(dateSeriesName), result, column, recordCount, firstShown,
                      [this](double date, double value) { AppendRecord(date, value); });
}

void IndicatorSeries::AppendOutput(const std::string& seriesName, const TaTable& result,
                                   std::string_view column, std::string_view dateSeriesName,
                                   int recordCount, int firstShown) {
  CPlotvaneCtrl* control = Control();
  if (control == nullptr) return;
  ForEachResultRecord(
      FindSeriesByName(dateSeriesName), result, column, recordCount, firstShown,
      [&](double date, double value) { control->AppendSeriesValue(seriesName, date, value); });
}

// ---------------------------------------------------------------------------
// Problems

void IndicatorSeries::ReportIndicatorError(const std::string& message) {
  CPlotvaneCtrl* control = Control();
  const bool removal = LowerName(message).find("remove indicator") != std::string::npos;
  if (!removal && !m_userParams) {
    if (control != nullptr) {
      control->ThrowControlError(control_error::kIndicatorProblemNumber, message);
    }
    return;
  }

  // The indicator goes: its extra lines at once, itself with the recalculating
  // update that follows.
  m_removePending = 1;
  if (control == nullptr) return;
  for (bool removed = true; removed;) {
    removed = false;
    for (const std::unique_ptr<ChartPanel>& panel : control->m_panels) {
      if (!panel->m_visible) continue;
      for (int i = 0; i < panel->SeriesCount() && !removed; ++i) {
        ChartSeries* series = panel->SeriesAt(i);
        if (series == this || series->m_ownerKey != m_name) continue;
        series->m_name.clear();
        control->RetireSeries(panel->TakeSeries(series));
        removed = true;
      }
      if (removed) break;
    }
  }
  control->SetObjectTimer("", 3, 500);
  control->FireHideDialog();
}

ChartSeries* IndicatorSeries::AddOutputSeries(const std::string& name) {
  CPlotvaneCtrl* control = Control();
  if (control == nullptr) return nullptr;
  if (FindSeriesByName(name) == nullptr && m_panel != nullptr) {
    control->AddChartSeries(name, typelib::stLineChart, m_panel->m_index);
  }
  ChartSeries* series = FindSeriesByName(name);
  if (series == nullptr) return nullptr;
  series->ClearRecords();
  series->m_ownerKey = m_name;
  return series;
}

// ---------------------------------------------------------------------------
// References between indicators

bool IndicatorSeries::CheckCircularReference() {
  std::vector<const ChartSeries*> visited{this};
  return FindCycle(*this, -1, visited);
}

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
      if (std::find(visited.begin(), visited.end(), source) != visited.end()) continue;
      visited.push_back(source);
      pending.push_back({source, slot});
    }
  }
  return false;
}

void IndicatorSeries::RecalcDependants() {
  CPlotvaneCtrl* control = Control();
  if (control == nullptr || m_recalculatingDependants) return;
  m_recalculatingDependants = true;
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{m_recalculatingDependants};

  for (std::size_t p = 0; p < control->m_panels.size(); ++p) {
    ChartPanel& panel = *control->m_panels[p];
    for (int i = 0; i < panel.SeriesCount(); ++i) {
      ChartSeries* reader = panel.SeriesAt(i);
      if (reader == nullptr || !reader->IsIndicator()) continue;
      // The texts are copied: the calculation may change them.
      const std::vector<std::string> texts = reader->m_paramTexts;
      for (const std::string& text : texts) {
        if (!NameEquals(text, m_name)) continue;
        {
          const FlagRestorer calculating(control->m_calculating, 1);
          reader->Calculate();
        }
        if (auto* indicator = dynamic_cast<IndicatorSeries*>(reader)) {
          indicator->RecalcDependants();
        }
      }
    }
  }
}

}  // namespace plotvane
