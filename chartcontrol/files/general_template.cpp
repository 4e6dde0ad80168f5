#include "chartcontrol/files/general_template.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chartcontrol/files/chart_document.h"
#include "chartcontrol/indicators/indicator_series.h"
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/control_errors.h"
#include "chartcontrol/model/series_names.h"

namespace plotvane {

namespace {

// Upper case of the plain letters only: a byte of another letter may be part of
// a longer character and is left alone.
std::string upperText(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool holdsVolumeSeries(const ChartPanel& panel) {
  for (int i = 0; i < panel.SeriesCount(); ++i) {
    const std::string& name = panel.SeriesAt(i)->m_name;
    if (NameContains(name, ".volume") || NameEquals(name, "volume") || NameContains(name, ".vol")) {
      return true;
    }
  }
  return false;
}

bool holdsIndicator(const ChartPanel& panel) {
  for (int i = 0; i < panel.SeriesCount(); ++i) {
    if (panel.SeriesAt(i)->m_type == kIndicatorType) return true;
  }
  return false;
}

// A newly shown panel for indicators. Showing a panel moves the volume series of
// the lowest panel down into it, so the volume stays at the bottom; the panel it
// left is then the free one.
int addPanelWithoutVolume(ChartDocument& control) {
  for (;;) {
    const int added = control.AddChartPanel();
    if (added < 0) control.ThrowControlError(control_error::kTooManyPanels);
    if (!holdsVolumeSeries(control.PanelAt(added))) return added;
    if (added > 0 && !holdsVolumeSeries(control.PanelAt(added - 1))) return added - 1;
  }
}

// A series record and its parameter records as the file holds them.
struct StoredSeries {
  SeriesFileRecord record;
  std::vector<ParamFileRecord> params;
};

// The bytes of a record of the kind when the file holds it whole and such as a
// writer writes it; none otherwise.
template <typename Record>
std::optional<Record> readWholeRecord(ChartFileContext& context) {
  const std::string bytes = context.Read(Record::kSize);
  if (bytes.size() < Record::kSize || !Record::Sound(bytes)) return std::nullopt;
  return Record::Decode(bytes);
}

// The next series with its parameters; none when the file does not hold them
// whole, or holds a parameter count no writer writes.
std::optional<StoredSeries> readStoredSeries(ChartFileContext& context) {
  std::optional<SeriesFileRecord> record = readWholeRecord<SeriesFileRecord>(context);
  if (!record || record->paramCount < 0 || record->paramCount > kIndicatorParamSlots) {
    return std::nullopt;
  }
  StoredSeries stored{std::move(*record), {}};
  stored.params.reserve(static_cast<std::size_t>(stored.record.paramCount));
  for (std::int32_t k = 0; k < stored.record.paramCount; ++k) {
    std::optional<ParamFileRecord> param = readWholeRecord<ParamFileRecord>(context);
    if (!param) return std::nullopt;
    stored.params.push_back(std::move(*param));
  }
  return stored;
}

}  // namespace

std::string RebindParamText(std::string_view text, std::string_view symbol) {
  std::string upper = upperText(text);
  std::string bound = upperText(symbol);
  static constexpr std::array<std::string_view, 5> kFields = {".OPEN", ".HIGH", ".LOW", ".CLOSE",
                                                              ".VOL"};
  for (const std::string_view field : kFields) {
    const std::size_t at = upper.find(field);
    if (at == std::string::npos) continue;
    if (bound.empty()) bound = upper.substr(0, at);
    return bound + "." + upper.substr(at + 1);
  }
  if (upper == "GROUP") return bound;
  return upper;
}

void GeneralTemplateSerializer::WriteSignature() {
  m_context.WriteInt32(kGeneralTemplateSignature);
}

void GeneralTemplateSerializer::WritePanelIndex(int index) { m_context.WriteInt32(index); }

void GeneralTemplateSerializer::PrepareRead() {
  // The chart's indicators and drawings go before the file is even looked at.
  std::vector<std::string> names;
  const int visible = m_control.VisiblePanelCount();
  for (int p = 0; p < visible; ++p) {
    const ChartPanel& panel = m_control.PanelAt(p);
    for (int i = 0; i < panel.SeriesCount(); ++i) {
      const ChartSeries& series = *panel.SeriesAt(i);
      if (series.m_type == kIndicatorType) names.push_back(series.m_name);
    }
  }
  // The extra lines of an indicator with several outputs go with it; left behind,
  // they would hold a panel the file's blocks are read into, and the indicator
  // would take them back there when it is calculated again.
  std::vector<std::string> outputs;
  for (int p = 0; p < visible; ++p) {
    const ChartPanel& panel = m_control.PanelAt(p);
    for (int i = 0; i < panel.SeriesCount(); ++i) {
      const ChartSeries& series = *panel.SeriesAt(i);
      if (series.m_type == kIndicatorType || series.m_ownerKey.empty()) continue;
      const bool owned = std::any_of(
          names.begin(), names.end(),
          [&series](const std::string& name) { return NameEquals(series.m_ownerKey, name); });
      if (owned) outputs.push_back(series.m_name);
    }
  }
  for (const std::string& name : outputs) m_control.RemoveSeries(name);
  for (const std::string& name : names) m_control.RemoveSeries(name);
  // The drawings of every panel (markers, texts, line studies) go with them.
  m_control.ReleaseAll(false);
  m_control.UpdateChart(true);
}

void GeneralTemplateSerializer::ReadSignature() {
  if (m_context.ReadInt32() != kGeneralTemplateSignature) {
    m_control.ThrowControlError(control_error::kGeneralTemplateSignature);
  }
}

ChartPanel& GeneralTemplateSerializer::PanelForIndex(std::int32_t stored) {
  const int visible = m_control.VisiblePanelCount();
  // No chart has such a panel; once every panel is shown, a block beyond them
  // is one panel too many.
  if (stored < 0 || (stored >= kPanelCount && visible < kPanelCount)) {
    m_context.ThrowLoadingError();
  }
  // A block for a panel the chart does not show goes into a newly shown panel,
  // never into a hidden one.
  int target = stored < visible ? stored : addPanelWithoutVolume(m_control);
  // Indicators never share a panel with a volume series.
  if (holdsVolumeSeries(m_control.PanelAt(target))) target = addPanelWithoutVolume(m_control);
  return m_control.PanelAt(target);
}

ChartPanel* GeneralTemplateSerializer::ReadPanelSeries(const PanelFileRecord& record) {
  const std::optional<std::int32_t> index = m_context.ReadWholeInt32();
  // A count below 0 says nothing of where the block ends.
  if (!index || record.seriesCount < 0) {
    StopReading();
    return nullptr;
  }
  // The block's series the file holds whole: a count past the block reads what
  // follows it as this block's, and such bytes are no series record, or end
  // before a whole one.
  std::vector<StoredSeries> block;
  for (int s = 0; s < record.seriesCount; ++s) {
    std::optional<StoredSeries> read = readStoredSeries(m_context);
    if (!read) {
      StopReading();
      break;
    }
    block.push_back(std::move(*read));
  }
  // A block cut before its first series takes no panel.
  if (block.empty() && m_stopped) return nullptr;

  ChartPanel& panel = PanelForIndex(*index);
  const std::string& symbol = m_control.State().m_props.symbol;
  for (const StoredSeries& stored : block) {
    ChartSeries& series = CreateSeries(stored.record, panel.m_index);
    series.Attach(&m_control);
    TakeSeriesMembers(series, stored.record);

    const std::size_t params = stored.params.size();
    series.m_paramTexts.assign(params, std::string());
    series.m_paramDoubles.assign(params, 0.0);
    series.m_paramInts.assign(params, 0);
    for (std::size_t k = 0; k < params; ++k) {
      const ParamFileRecord& param = stored.params[k];
      series.m_paramTexts[k] = RebindParamText(param.text, symbol);
      series.m_paramDoubles[k] = param.dbl;
      series.m_paramInts[k] = param.integer;
    }

    // The bar colours follow the stored record count, never beyond the chart's
    // own records.
    const int records = std::clamp(stored.record.recordCount, 0, m_control.CountRecords());
    m_control.KeepBarColorCount(static_cast<std::size_t>(records));
  }
  m_control.UpdateChart(true);
  return &panel;
}

void GeneralTemplateSerializer::FinishRead(bool) { ChartSerializer::FinishRead(false); }

int GeneralTemplateSerializer::HeaderPanelCount() {
  int count = 0;
  const int visible = m_control.VisiblePanelCount();
  for (int p = 0; p < visible; ++p) count += holdsIndicator(m_control.PanelAt(p)) ? 1 : 0;
  return count;
}

bool GeneralTemplateSerializer::SkipPanel(const ChartPanel& panel) {
  return !holdsIndicator(panel);
}

bool GeneralTemplateSerializer::SkipSeries(const ChartSeries& series) {
  return series.m_type != kIndicatorType;
}

ChartSeries& GeneralTemplateSerializer::CreateSeries(const SeriesFileRecord& record,
                                                     int panelIndex) {
  if (record.seriesType != kIndicatorType) {
    m_control.ThrowControlError(control_error::kNonIndicatorInGeneralTemplate);
  }
  m_control.AddIndicatorSeries(record.indicatorType, record.name, panelIndex, false);
  ChartPanel& panel = m_control.PanelAt(panelIndex);
  return *panel.SeriesAt(panel.SeriesCount() - 1);
}

int GeneralTemplateSerializer::SeriesCount(const ChartPanel& panel) {
  int count = 0;
  for (int i = 0; i < panel.SeriesCount(); ++i) {
    count += panel.SeriesAt(i)->m_type == kIndicatorType ? 1 : 0;
  }
  return count;
}

}  // namespace plotvane
