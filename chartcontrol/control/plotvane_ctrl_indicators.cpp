// The indicator members of the chart control: adding indicators by number, their
// parameters by key, the request for their dialog, counting them and asking for
// their kind, and the small services the indicators call on the control.
#include <memory>
#include <vector>

#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/indicators/indicator_registry.h"
#include "chartcontrol/model/series_names.h"

namespace plotvane {

namespace {

// The parameter lists of the three kinds, as the property members reach them.
std::vector<std::string>& paramList(ChartSeries& series, const std::string*) {
  return series.m_paramTexts;
}
std::vector<double>& paramList(ChartSeries& series, const double*) { return series.m_paramDoubles; }
std::vector<std::int16_t>& paramList(ChartSeries& series, const std::int16_t*) {
  return series.m_paramInts;
}

// Calls `use` with the parameter list of the first indicator of that key in each
// of the 25 panels, visible or not.
template <typename Value, typename Use>
void forEachKeyedIndicator(const std::vector<std::unique_ptr<ChartPanel>>& panels,
                           const std::string& key, Use use) {
  for (const std::unique_ptr<ChartPanel>& panel : panels) {
    for (int i = 0; i < panel->SeriesCount(); ++i) {
      ChartSeries& series = *panel->SeriesAt(i);
      if (!series.IsIndicator() || !NameEquals(series.m_name, key)) continue;
      use(paramList(series, static_cast<const Value*>(nullptr)));
      break;
    }
  }
}

template <typename Value>
Value getIndProp(const std::vector<std::unique_ptr<ChartPanel>>& panels, const std::string& key,
                 std::int16_t paramNum) {
  Value taken{};
  if (paramNum < 1) return taken;
  const auto index = static_cast<std::size_t>(paramNum - 1);
  forEachKeyedIndicator<Value>(panels, key, [&](std::vector<Value>& values) {
    if (index < values.size()) taken = values[index];
  });
  return taken;
}

template <typename Value>
void setIndProp(CPlotvaneCtrl& control, const std::string& key, std::int16_t paramNum,
                const Value& value) {
  if (paramNum < 0) return;
  if (paramNum > 0) {
    const auto index = static_cast<std::size_t>(paramNum - 1);
    forEachKeyedIndicator<Value>(control.m_panels, key, [&](std::vector<Value>& values) {
      if (index >= values.size()) return;
      values[index] = value;
      control.m_needsRecalc = 1;
    });
  }
  control.Changed = 1;
  control.SetModifiedFlag();
}

}  // namespace

bool CPlotvaneCtrl::AddIndicatorSeries(std::int32_t indicatorType, const std::string& key,
                                       std::int32_t panel, bool userParams) {
  if (!m_fileBusy) {
    for (const std::unique_ptr<ChartPanel>& held : m_panels) {
      if (held->FindSeries(key) != nullptr) ThrowControlError(control_error::kKeyNotUnique);
    }
  }
  if (indicatorType < 0 || indicatorType > kLastIndicatorCode) {
    ThrowControlError(control_error::kInvalidIndicator);
  }
  if (!HasPanels() || panel < 0 || panel >= kPanelCount) {
    ThrowControlError(control_error::kInvalidPanel);
  }
  ChartPanel& target = PanelAt(panel);
  std::unique_ptr<IndicatorSeries> indicator = CreateIndicator(indicatorType, key, &target);
  // A number whose indicator this chart cannot calculate is refused like one
  // outside the list, rather than left in the chart showing nothing.
  if (indicator == nullptr) ThrowControlError(control_error::kInvalidIndicator);

  target.Attach(this);
  ChartSeries* added = target.AppendSeries(std::move(indicator));
  added->Attach(this);
  added->m_userParams = userParams ? 1 : 0;
  m_needsRecalc = 1;
  Changed = 1;
  return true;
}

std::string CPlotvaneCtrl::GetIndPropStr(const std::string& key, std::int16_t paramNum) const {
  return getIndProp<std::string>(m_panels, key, paramNum);
}

double CPlotvaneCtrl::GetIndPropDbl(const std::string& key, std::int16_t paramNum) const {
  return getIndProp<double>(m_panels, key, paramNum);
}

std::int16_t CPlotvaneCtrl::GetIndPropInt(const std::string& key, std::int16_t paramNum) const {
  return getIndProp<std::int16_t>(m_panels, key, paramNum);
}

void CPlotvaneCtrl::SetIndPropStr(const std::string& key, std::int16_t paramNum,
                                  const std::string& value) {
  setIndProp(*this, key, paramNum, value);
}

void CPlotvaneCtrl::SetIndPropDbl(const std::string& key, std::int16_t paramNum, double value) {
  setIndProp(*this, key, paramNum, value);
}

void CPlotvaneCtrl::SetIndPropInt(const std::string& key, std::int16_t paramNum,
                                  std::int16_t value) {
  setIndProp(*this, key, paramNum, value);
}

void CPlotvaneCtrl::ShowIndicatorDialog(const std::string& key) {
  ChartSeries* series = FindVisibleSeries(key);
  if (series == nullptr) return;
  // The request is answered by the indicator's next calculation, which this
  // update runs at once; from now on its problems are told to the user.
  series->m_userParams = 1;
  series->m_dialogRequested = 1;
  m_needsRecalc = 1;
  UpdateChart(false);
}

std::int32_t CPlotvaneCtrl::GetIndicatorCountByType(std::int32_t indicatorType) const {
  std::int32_t count = 0;
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    if (!panel->m_visible) continue;
    for (int i = 0; i < panel->SeriesCount(); ++i) {
      if (panel->SeriesAt(i)->m_indicatorType == indicatorType) ++count;
    }
  }
  return count;
}

void CPlotvaneCtrl::RecalculateIndicators() {
  m_needsRecalc = 1;
  UpdateChart(false);
  SetModifiedFlag();
}

std::int32_t CPlotvaneCtrl::GetIndicatorType(const std::string& seriesName) const {
  const ChartSeries* series = FindVisibleSeries(seriesName);
  return series != nullptr ? series->m_indicatorType : -1;
}

void CPlotvaneCtrl::AddChartSeries(const std::string& name, std::int32_t seriesType,
                                   std::int32_t panel) {
  AddSeries(name, seriesType, panel);
}

void CPlotvaneCtrl::AppendSeriesValues(const std::string& name,
                                       std::span<const SeriesRecord> records) {
  for (const SeriesRecord& record : records) AppendValue(name, record.JDate, record.Value);
}

void CPlotvaneCtrl::DoubleClickSeries(std::int32_t action, const std::string& name) {
  if (action != 2) return;
  ChartSeries* series = FindVisibleSeries(name);
  if (series == nullptr) return;
  series->m_selected = 1;
  series->OnDoubleClick(m_interaction.m_dblClickX, m_interaction.m_dblClickY);
}

}  // namespace plotvane
