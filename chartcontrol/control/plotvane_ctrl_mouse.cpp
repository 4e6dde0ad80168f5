// The left button and mouse moves over the chart reach the interaction
// (chart_interaction.h), which runs the gestures; here are the chart edits the
// gestures end in: the zoom band's record window, a separator dropped, and
// series moved to another panel or below the panels.
//
// Event handlers of the host run inside these edits and may remove any series,
// object or panel: panels are reached by index afresh after every event, and a
// series or object is never touched after an event that could have removed it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "platform/automation/dispatch.h"

namespace plotvane {

namespace {

// The smallest record window a zoom band leaves.
constexpr int kLeastZoomRecords = 5;

bool holds(const ChartPanel& panel, int y) {
  return panel.m_visible && panel.m_top < y && y < panel.m_bottom;
}

// The name of a symbol group that a series belongs to: up to its first "."; the
// whole name when the "." comes first or there is none.
std::string baseName(const std::string& name) {
  const std::size_t dot = name.find('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// What a moved series' copy takes over from the original, records apart.
void copySettings(const ChartSeries& from, ChartSeries& to) {
  to.m_title = from.m_title;
  to.m_color = from.m_color;
  to.m_weight = from.m_weight;
  to.m_style = from.m_style;
  to.m_indicatorType = from.m_indicatorType;
  to.m_upColor = from.m_upColor;
  to.m_downColor = from.m_downColor;
  to.m_selectable = from.m_selectable;
  to.m_visible = from.m_visible;
  to.m_ownerKey = from.m_ownerKey;
  to.m_userParams = from.m_userParams;
  if (from.IsIndicator()) {
    to.m_paramKinds = from.m_paramKinds;
    to.m_paramDefaults = from.m_paramDefaults;
    to.m_paramDoubles = from.m_paramDoubles;
    to.m_paramInts = from.m_paramInts;
    to.m_paramTexts = from.m_paramTexts;
  }
  to.m_shareScale = 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// The window's mouse events, through the interaction

int CPlotvaneCtrl::OnSetCursor() { return m_interaction.SetCursor(); }

void CPlotvaneCtrl::OnMouseLeave() {
  const KeepAlive alive(*this);
  m_interaction.Leave();
}

void CPlotvaneCtrl::OnMouseMove(int x, int y) {
  const KeepAlive alive(*this);
  m_interaction.Move(x, y);
}

void CPlotvaneCtrl::OnLButtonDown(int x, int y) {
  const KeepAlive alive(*this);
  m_interaction.Press(x, y);
}

void CPlotvaneCtrl::OnLButtonUp(int x, int y, bool inClient) {
  const KeepAlive alive(*this);
  m_interaction.Release(x, y, inClient);
}

// ---------------------------------------------------------------------------
// What a gesture ends in

void CPlotvaneCtrl::ZoomToBand(int startX, int endX) {
  const int count = CountRecords();
  if (count <= 0) return;
  const ChartPanel& panel = PanelAt(0);
  const auto offset = [&panel](int x) {
    const double at = panel.PixelToRecord(x);
    return std::isfinite(at) ? static_cast<std::int64_t>(at) : 0;
  };
  std::int64_t first = std::clamp<std::int64_t>(m_firstVisible + offset(startX), 0, count - 1);
  std::int64_t last = std::clamp<std::int64_t>(m_firstVisible + offset(endX), first + 1, count);
  const std::int64_t least = std::min(kLeastZoomRecords, count);
  if (last - first < least) {
    last = std::min<std::int64_t>(first + least, count);
    first = last - least;
  }
  m_firstVisible = static_cast<int>(first);
  m_lastVisible = static_cast<int>(last);
}

void CPlotvaneCtrl::DropSeparator(int i, int y) {
  if (i < 0 || i >= kPanelCount) return;
  const auto shown = [this](int p) { return p >= 0 && p < kPanelCount && PanelAt(p).m_visible; };
  // A panel caught in the middle of an arrangement has no edge to drag.
  if (PanelAt(i).IsInverted()) {
    UpdateChart(false);
    return;
  }
  double at = std::min(y, m_plotHeight - 20);
  if (shown(i + 2) && at > PanelAt(i + 2).m_top) at = std::trunc(PanelAt(i + 2).m_top) - 2;
  ChartPanel& panel = PanelAt(i);
  panel.m_bottom = at < panel.m_top ? panel.m_top + 2 : at;
  if (shown(i + 1)) PanelAt(i + 1).m_top = panel.m_bottom;
  const int lowest = LowestPanel();
  if (lowest >= 0 && m_plotHeight - 2 > PanelAt(lowest).m_bottom) {
    PanelAt(lowest).m_bottom = m_plotHeight;
  }
  UpdateChart(false);
}

// ---------------------------------------------------------------------------
// Moving series between panels

void CPlotvaneCtrl::MoveSeriesByName(const std::vector<std::string>& names, int forcedTarget,
                                     int y) {
  const int savedFirst = m_firstVisible;
  const int savedLast = m_lastVisible;
  const DeferDeletions keep(*this);
  // The panels that this drop below the panels has made, by symbol group.
  std::map<std::string, const ChartPanel*> madeForGroup;
  const auto indexOf = [this](const ChartPanel* panel) {
    for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
      if (&PanelAt(p) == panel) return p;
    }
    return -1;
  };

  for (const std::string& name : names) {
    if (!HasPanels()) break;
    int source = -1;
    ChartSeries* original = nullptr;
    for (int p = 0; p < kPanelCount; ++p) {
      ChartPanel& panel = PanelAt(p);
      for (int i = 0; i < panel.SeriesCount(); ++i) {
        if (panel.SeriesAt(i)->m_name == name) {
          source = p;
          original = panel.SeriesAt(i);
          break;
        }
      }
    }
    int target = forcedTarget;
    if (target < 0) {
      for (int p = 0; p < kPanelCount && target < 0; ++p) {
        if (holds(PanelAt(p), y)) target = p;
      }
    }
    if (original == nullptr || target == source) continue;

    int destination = -1;
    if (target < 0) {
      const std::string group = baseName(name);
      if (const auto made = madeForGroup.find(group); made != madeForGroup.end()) {
        destination = indexOf(made->second);
      }
      if (destination < 0) {
        destination = AddChartPanel();
        if (destination >= 0 && original->m_groupSize > 1) {
          madeForGroup[group] = &PanelAt(destination);
        }
      }
    } else {
      destination = PanelForNewSeries(target);
    }
    // Without a panel for the copy the series stays where it is, and so do the
    // names after it.
    if (destination < 0) break;
    ChartSeries* copy = MakeMovedCopy(*original, destination);
    if (copy == nullptr) break;

    for (const SeriesRecord& record : original->Records()) {
      copy->AppendRecord(record.JDate, record.Value);
    }
    copySettings(*original, *copy);
    const ChartPanel* destinationPanel = &PanelAt(destination);
    // The original is deleted as "NULL", so that the host's DeleteSeries handler
    // does not take the moved series for a deleted one.
    m_needsRecalc = 0;
    RemoveSeriesFrom(source, *original, "NULL");
    if (!HasPanels()) break;
    // Deleting the original may have removed its panel and renumbered the panels
    // below it: the event reports where the series is now.
    const int landed = indexOf(destinationPanel);
    if (landed >= 0 && VisiblePanelCount() < 2) PanelAt(landed).m_top = 0.0;
    if (landed >= 0 && destination != source) FireSeriesMoved(name, source, landed);
  }

  DeselectAll();
  m_firstVisible = savedFirst;
  m_lastVisible = savedLast;
  KeepWindowInOrder();
  Changed = 1;
}

ChartSeries* CPlotvaneCtrl::MakeMovedCopy(const ChartSeries& original, int destination) {
  ChartPanel& panel = PanelAt(destination);
  const int before = panel.SeriesCount();
  if (original.IsIndicator()) {
    // The original still holds the key, which an indicator may not share outside
    // a file load.
    const std::uint8_t wasBusy = m_fileBusy;
    m_fileBusy = 1;
    try {
      AddIndicatorSeries(original.m_indicatorType, original.m_name, destination, false);
    } catch (const platform::automation::AutomationError&) {
      m_fileBusy = wasBusy;
      return nullptr;
    }
    m_fileBusy = wasBusy;
  } else {
    if (AddSeries(original.m_name, original.m_type, destination) != destination) return nullptr;
  }
  if (panel.SeriesCount() != before + 1) return nullptr;
  return panel.SeriesAt(before);
}

void CPlotvaneCtrl::MoveSeries(const std::string& name, std::int32_t /*fromPanel*/,
                               std::int32_t toPanel) {
  const KeepAlive alive(*this);
  m_interaction.MoveToPanel(name, toPanel);
}

}  // namespace plotvane
