// The left button and mouse moves over the chart: hovering (the record under
// the mouse, the information panel while the button is held), selecting through
// the panels, dragging a panel separator with its drag line, dragging series to
// another panel or below the panels, the zoom band, and placing the drawings
// that members armed (markers, line studies, texts).
//
// Event handlers of the host run inside these handlers and may remove any series,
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

#include "chartcontrol/control/control_window.h"
#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/objects/studies/study_kinds.h"
#include "chartcontrol/objects/text_object.h"
#include "platform/automation/dispatch.h"

namespace plotvane {

namespace canvas = platform::canvas;

namespace {

constexpr int kSeparatorCursor = 208;
constexpr int kBelowPanelsCursor = 217;
constexpr int kOtherPanelCursor = 219;
constexpr int kZoomCursor = 220;
constexpr int kFibonacciRetracements = 7;
constexpr canvas::Color kZoomBandColor = 0xFF0000;
// How near a panel's bottom edge the mouse finds the separator.
constexpr int kSeparatorReach = 3;
// The smallest record window a zoom band leaves.
constexpr int kLeastZoomRecords = 5;

// Whether the study is still in a panel: it may have gone with its panel since
// the first click.
bool inAnyPanel(const std::vector<std::unique_ptr<ChartPanel>>& panels, const LineStudy* study) {
  return study != nullptr && std::any_of(panels.begin(), panels.end(), [study](const auto& panel) {
           return panel->Holds(study);
         });
}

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
// The cursor

int CPlotvaneCtrl::OnSetCursor() {
  int shown = 0;
  if (m_props.mousePointer == 1) {
    shown = kWaitCursor;
  } else if (m_props.mousePointer == 2) {
    shown = kBelowPanelsCursor;
  } else if (m_interaction.cursorId > 0) {
    if (m_interaction.seriesDrag) {
      const ChartPanel* from = m_dragPanel;
      if (m_interaction.mouseY > m_plotHeight) {
        m_interaction.cursorId = kBelowPanelsCursor;
      } else if (from != nullptr && from->m_top <= m_interaction.mouseY &&
                 m_interaction.mouseY <= from->m_bottom) {
        m_interaction.cursorId = kDragCursor;
      } else {
        m_interaction.cursorId = kOtherPanelCursor;
      }
    }
    shown = m_interaction.cursorId;
  }
  if (ControlWindow* window = ControlWindowOf(m_window.data())) window->showCursor(shown);
  return shown;
}

// ---------------------------------------------------------------------------
// Moves

void CPlotvaneCtrl::OnMouseLeave() {
  const KeepAlive alive(*this);
  m_mousePanel = -1;
  for (std::size_t p = 0; p < m_panels.size(); ++p) m_panels[p]->OnMouseLeave();
}

void CPlotvaneCtrl::OnMouseMove(int x, int y) {
  const KeepAlive alive(*this);
  if (!m_scaleDrawn || m_paramDialogOpen || !HasPanels()) return;
  {
    const ChartSeries* first = PanelAt(0).SeriesAt(0);
    if (first == nullptr || first->DrawRecords().empty()) return;
  }
  m_prevMouseX = m_interaction.mouseX;
  m_prevMouseY = m_interaction.mouseY;
  m_interaction.mouseX = x;
  m_interaction.mouseY = y;

  // Leaving a panel takes its drawings' hover boxes away.
  int under = -1;
  for (int p = 0; p < kPanelCount; ++p) {
    if (holds(PanelAt(p), y)) under = p;
  }
  if (under != m_mousePanel) {
    if (m_mousePanel >= 0 && m_mousePanel < kPanelCount) PanelAt(m_mousePanel).OnMouseLeave();
    m_mousePanel = under;
    if (!HasPanels()) return;
  }

  if (CountSelected() == 0 && !m_zoomArmed && !m_interaction.separatorDrag &&
      !m_interaction.seriesDrag && !m_interaction.drawingArmed && !m_interaction.studyInProgress) {
    m_interaction.cursorId = 0;
    m_interaction.mouseMode = MouseMode::kFree;
  }

  if (PanelAt(0).m_visible) {
    const ChartSeries& first = *PanelAt(0).SeriesAt(0);
    const double at = PanelAt(0).PixelToRecord(x);
    std::int64_t p = at < 0.0 || CountRecords() == 0 ? 0 : static_cast<std::int64_t>(at);
    const std::vector<SeriesRecord>& drawn = first.DrawRecords();
    if (p < static_cast<std::int64_t>(drawn.size())) {
      const double index = first.IndexByDate(drawn[static_cast<std::size_t>(p)].JDate);
      p = index == kNullValue ? -1 : static_cast<std::int64_t>(index) + m_firstVisible;
    }
    FireMouseMove(x, y, static_cast<std::int32_t>(p + 1));
    if (!HasPanels()) return;
  }

  if (m_props.crossHairs) {
    DrawCrossHair(x, y);
    return;
  }

  if (m_zoomArmed && m_zoomStartX >= 0) {
    m_zoomEndX = x;
    int left = std::min(m_zoomStartX, x);
    int right = std::max(m_zoomStartX, x);
    if (m_props.scaleAlignment == 1) {
      left = std::max(left, m_scaleWidth);
      right = std::max(right, m_scaleWidth);
    } else {
      left = std::min(left, m_plotWidth - m_scaleWidth);
      right = std::min(right, m_plotWidth - m_scaleWidth);
    }
    m_zoomBand = {left, 0, right, m_plotHeight};
    if (const std::unique_ptr<canvas::ImageCanvas> dc = GetChartDC()) {
      const canvas::Brush blue = canvas::Brush::solid(kZoomBandColor);
      const canvas::Rect band{m_zoomBand.left, m_zoomBand.top, m_zoomBand.right, m_zoomBand.bottom};
      const canvas::Rect last{m_zoomBandLast.left, m_zoomBandLast.top, m_zoomBandLast.right,
                              m_zoomBandLast.bottom};
      const bool hadBand = m_zoomBandLast != PixelRect{};
      dc->DrawDragRect(
          band, {right - left, m_plotHeight}, hadBand ? &last : nullptr,
          {m_zoomBandLast.right - m_zoomBandLast.left, m_zoomBandLast.bottom - m_zoomBandLast.top},
          &blue, &blue);
      ReleaseChartDC({std::min(m_zoomBand.left, hadBand ? m_zoomBandLast.left : left), 0,
                      std::max(m_zoomBand.right, m_zoomBandLast.right), m_plotHeight});
    }
    m_zoomBandLast = m_zoomBand;
    return;
  }

  if (!m_interaction.separatorDrag && VisiblePanelCount() > 1) {
    const int lowest = LowestPanel();
    bool onSeparator = false;
    for (int p = 0; p < kPanelCount; ++p) {
      const ChartPanel& panel = PanelAt(p);
      if (panel.m_visible && p != lowest && !panel.IsInverted() &&
          panel.m_bottom - kSeparatorReach < y && y < panel.m_bottom + kSeparatorReach) {
        onSeparator = true;
      }
    }
    // A study whose drawing has begun keeps the drawing cursor, for its next
    // click, through the updates between its clicks (which free the mouse).
    if (m_interaction.mouseMode == MouseMode::kFree && !m_interaction.studyInProgress)
      m_interaction.cursorId = onSeparator ? kSeparatorCursor : 0;
  }

  if (m_interaction.separatorDrag) {
    if (const std::unique_ptr<canvas::ImageCanvas> dc = GetChartDC()) {
      const canvas::Rect line{0, y - 1, m_plotWidth, y + 1};
      const canvas::Rect last{0, m_separatorLineY - 1, m_plotWidth, m_separatorLineY + 1};
      const bool hadLine = m_separatorLineY != kNoLine;
      dc->DrawDragRect(line, {2, 2}, hadLine ? &last : nullptr, {2, 2}, nullptr, nullptr);
      const int top = hadLine ? std::min(y, m_separatorLineY) : y;
      const int bottom = hadLine ? std::max(y, m_separatorLineY) : y;
      ReleaseChartDC({0, top - 1, m_plotWidth, bottom + 1});
      m_separatorLineY = y;
    }
  }

  for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
    ChartPanel& panel = PanelAt(p);
    if (!holds(panel, y)) continue;
    m_currentPanel = p;
    panel.OnMouseMove(x, y);
  }

  // No information panel while a drawing is selected, placed or dragged: it would
  // cover the drag's preview.
  if (m_infoBox && m_working.displayInfoText && !m_interaction.separatorDrag &&
      m_interaction.mouseMode == MouseMode::kFree && m_leftButton == -1 &&
      !m_interaction.drawingArmed && !m_interaction.objectEditing) {
    const auto place = [this, x, y] {
      m_infoBox->m_x1 = x + 10;
      m_infoBox->m_y1 = y + 21;
    };
    place();
    m_holdPaint = 1;
    if (!m_infoBox->m_shown) FireShowInfoPanel();
    // The host may have reset the chart, and its information panel with it.
    if (m_infoBox) {
      place();
      m_infoBox->Show();
    }
    m_holdPaint = 0;
  } else {
    m_holdPaint = 0;
    if (m_infoBox && m_infoBox->m_shown) m_infoBox->Erase();
  }
}

// ---------------------------------------------------------------------------
// The button going down

void CPlotvaneCtrl::OnLButtonDown(int x, int y) {
  const KeepAlive alive(*this);
  if (m_paramDialogOpen) return;
  FireOnLButtonDown();
  if (m_props.crossHairs) RemoveCrossHair();
  if (!m_windowClean) RestoreWindow();
  m_leftButton = -1;
  m_captured = 1;
  m_interaction.studyPressed = 0;

  if (m_interaction.cursorId == kTextCursor || m_interaction.cursorId == kZoomCursor) return;
  if (m_interaction.cursorId == kStudyCursor) {
    // A click that places a study's point is the study's: the series under it
    // are not selected by its release.
    m_interaction.studyPressed = 1;
    if (m_interaction.studyInProgress) {
      if (m_pendingStudyType == kFibonacciRetracements && !m_studyExtraClick) {
        if (inAnyPanel(m_panels, m_interaction.currentStudy))
          m_interaction.currentStudy->DrawStep(4, x, y);
        m_studyExtraClick = 1;
      } else {
        m_interaction.studyInProgress = 0;
        m_interaction.drawingArmed = 0;
        m_interaction.mouseMode = MouseMode::kFree;
        m_interaction.cursorId = 0;
        LineStudy* study = std::exchange(m_interaction.currentStudy, nullptr);
        m_studyExtraClick = 0;
        if (inAnyPanel(m_panels, study)) study->DrawStep(3, x, y);
      }
      return;
    }
    // The first click starts a study of the pending type in the panel under it;
    // a type without a study kind creates nothing and touches no panel.
    const StudyKind* kind = FindStudyKind(m_pendingStudyType);
    if (kind == nullptr || !HasPanels()) return;
    int target = 0;
    for (int p = 0; p < kPanelCount; ++p) {
      if (holds(PanelAt(p), y)) target = p;
    }
    ChartPanel& panel = PanelAt(target);
    LineStudy* study = panel.AppendStudy(kind->make(m_props.lineColor, m_pendingKey, &panel));
    m_interaction.currentStudy = study;
    study->Attach(this);
    m_interaction.studyInProgress = 1;
    study->DrawStep(1, x, y);
    return;
  }

  if (m_interaction.cursorId == kSeparatorCursor && !m_interaction.separatorDrag) {
    m_interaction.separatorDrag = 1;
    m_separatorLineY = kNoLine;
    m_separatorPanel = PanelAboveY(y - 5);
    if (m_separatorPanel < 0) m_separatorPanel = TopPanel();
  }
  // A press on a marker marks it as being edited until the next press.
  m_interaction.symbolPressed = 0;
  for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
    ChartPanel& panel = PanelAt(p);
    if (!holds(panel, y)) continue;
    m_dragPanel = &panel;
    panel.OnLeftButtonDown(x, y);
  }
  FireClick();
  StockPress(kStockLeft);
}

// ---------------------------------------------------------------------------
// The button going up

void CPlotvaneCtrl::OnLButtonUp(int x, int y, bool inClient) {
  const KeepAlive alive(*this);
  if (m_paramDialogOpen) {
    m_interaction.moveList.clear();
    return;
  }
  FireOnLButtonUp();
  m_captured = 0;
  LeftButtonRelease(x, y);
  StockRelease(kStockLeft, inClient);
}

void CPlotvaneCtrl::LeftButtonRelease(int x, int y) {
  if (!HasPanels()) return;

  if (m_interaction.mouseMode == MouseMode::kPlacingMarker) {
    m_interaction.moveList.clear();
    for (int p = 0; p < kPanelCount; ++p) {
      ChartPanel& panel = PanelAt(p);
      if (!holds(panel, y)) continue;
      const double value = panel.PixelToValue(y);
      const double record = std::trunc(panel.PixelToRecord(x)) + m_firstVisible + 1;
      m_interaction.drawingArmed = 0;
      m_interaction.mouseMode = MouseMode::kFree;
      m_interaction.cursorId = 0;
      const UserSymbol symbol = m_userSymbol;
      AddSymbolObject(p, value, static_cast<std::int32_t>(record), symbol.type, symbol.key,
                      symbol.text);
      break;
    }
    m_leftButton = 1;
    if (m_infoBox) m_infoBox->Hide(true);
    return;
  }

  if (m_zoomArmed) {
    if (m_zoomEndX <= 0) {
      m_zoomStartX = x;
      m_interaction.moveList.clear();
      return;
    }
    ZoomToBand(std::min(m_zoomStartX, m_zoomEndX), std::max(m_zoomStartX, m_zoomEndX));
    m_zoomStartX = -1;
    m_zoomEndX = -1;
    m_zoomBand = {};
    m_zoomBandLast = {};
    m_zoomArmed = 0;
    m_interaction.mouseMode = MouseMode::kFree;
    m_interaction.cursorId = 0;
    if (ControlWindow* window = ControlWindowOf(m_window.data())) window->showCursor(0);
    FireZoom();
    UpdateChart(false);
    if (!HasPanels()) return;
  }

  m_leftButton = 1;
  m_interaction.seriesDrag = 0;
  if (m_infoBox) m_infoBox->Hide(true);
  if (ControlWindow* window = ControlWindowOf(m_window.data())) window->showCursor(0);

  // A text armed is placed in the panel under the release (the last visible one
  // holding y); the panels then pass the same release to it, and it starts
  // typing. Outside every panel the text stays armed.
  if (m_interaction.cursorId == kTextCursor) {
    int target = -1;
    for (int p = 0; p < kPanelCount; ++p) {
      if (holds(PanelAt(p), y)) target = p;
    }
    if (target >= 0) {
      ChartPanel& panel = PanelAt(target);
      TextObject* text = panel.AppendText(std::make_unique<TextObject>(x, y, &panel));
      text->m_key = m_pendingKey;
      m_interaction.cursorId = 0;
      m_interaction.mouseMode = MouseMode::kFree;
      m_interaction.drawingArmed = 0;
      m_interaction.objectEditing = 0;
    }
  }

  if (m_interaction.separatorDrag) {
    m_interaction.separatorDrag = 0;
    m_separatorLineY = kNoLine;
    m_interaction.cursorId = 0;
    DropSeparator(y);
  }

  bool moved = false;
  if (!m_interaction.moveList.empty()) {
    MoveListedSeries(y);
    moved = true;
  }

  // A study pressed in its own panel hears the release wherever it happens: on a
  // separator or over another panel it ends the drag there and drops the study as
  // its last preview showed it, instead of leaving it dragging with the button up.
  // Studies hear a release first, before what lies under it.
  for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
    ChartPanel& panel = PanelAt(p);
    if (!holds(panel, y)) panel.OnLeftButtonUpElsewhere(x, y);
  }
  bool inPanel = false;
  for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
    ChartPanel& panel = PanelAt(p);
    if (!holds(panel, y)) continue;
    inPanel = true;
    panel.OnLeftButtonUp(x, y);
  }
  // A release below the panels (on the dates) ends a text's typing as well.
  if (!inPanel && HasPanels()) EndTextTyping();
  if (moved) {
    m_interaction.mouseMode = MouseMode::kFree;
    m_interaction.cursorId = 0;
  }
}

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

void CPlotvaneCtrl::DropSeparator(int y) {
  const int i = m_separatorPanel;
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

void CPlotvaneCtrl::MoveListedSeries(int y) {
  // A SeriesMoved handler may move series itself: this move works on the names
  // and the target it was given.
  const std::vector<std::string> names = std::exchange(m_interaction.moveList, {});
  const int forcedTarget = m_moveTargetPanel;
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
  m_interaction.mouseMode = MouseMode::kFree;
  m_interaction.cursorId = 0;
  UpdateChart(false);
  Relayout();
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
  struct TargetScope {
    CPlotvaneCtrl& control;
    ~TargetScope() { control.m_moveTargetPanel = -1; }
  } scope{*this};
  m_moveTargetPanel = toPanel;
  m_interaction.moveList.push_back(name);
  OnLButtonUp(m_interaction.mouseX, m_interaction.mouseY);
}

}  // namespace plotvane
