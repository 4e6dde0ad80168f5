// What the panels, series, drawings, price styles and indicators see of the chart
// they belong to: its state, read only (`State()`: the record window, the plot and
// scale geometry, the properties and their working copies ...), the mouse and
// editing state (read only), the edits of the state they ask for by name, and the
// requests they make of the chart (repaint, deselect, events, timers, the services
// a dialog of theirs goes through). Painting stores nothing through it: what a
// paint lays out comes back from the painters as a value (model/chart_layout.h).
// The chart
// control is the one implementation; everything held in the chart reads this and
// never the control's own class.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chartcontrol/model/chart_bars.h"
#include "chartcontrol/model/chart_dialogs.h"
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/chart_state.h"
#include "chartcontrol/model/control_errors.h"
#include "chartcontrol/model/interaction_state.h"

namespace platform {
struct TextLocale;
}

namespace plotvane {

class ChartSurface;
class LineStudy;
class MarkerPictureFiles;

class ChartView : protected ChartState {
public:
  ChartView(const ChartView&) = delete;
  ChartView& operator=(const ChartView&) = delete;

  // The chart's state as it stands, read only: the control alone changes it, and
  // the requests below ask it to.
  const ChartState& State() const { return *this; }

  // --- Figures worked out from the state ---
  bool HasPanels() const { return m_panels.size() == kPanelCount; }
  ChartPanel& PanelAt(int index) const { return *m_panels[static_cast<std::size_t>(index)]; }
  int VisiblePanelCount() const;
  // 0 <= m_firstVisible <= m_lastVisible, restored after every member.
  void KeepWindowInOrder() {
    m_lastVisible = std::max(m_lastVisible, 0);
    m_firstVisible = std::clamp(m_firstVisible, 0, m_lastVisible);
  }
  // No window is a million pixels wide: the blank space is held within this, from
  // the member and from a file alike, so that the layout's sums of pixel widths
  // cannot overflow.
  static constexpr int kMostRightDrawingSpace = 1000000;
  static int HeldRightDrawingSpace(std::int32_t pixels) {
    return std::clamp(pixels, -kMostRightDrawingSpace, kMostRightDrawingSpace);
  }
  int VisibleRecords() const { return m_lastVisible - m_firstVisible; }
  // The width of one visible record in pixels; 0 when no record is visible.
  double PixelsPerRecord() const {
    const int visible = m_lastVisible - m_firstVisible;
    if (visible <= 0) return 0.0;
    return static_cast<double>(m_plotWidth - m_scaleWidth - RightDrawingSpacePixels) / visible;
  }
  // Goes up at every deletion of a series: links between series are looked up again.
  std::uint64_t SeriesEpoch() const { return m_seriesEpoch; }
  // The number of the panels' present state for lookups by name: it goes up
  // whenever a series is added, removed, renamed or moved, or a panel is added,
  // removed, shown or hidden.
  std::uint64_t SeriesLayoutEpoch() const { return m_seriesLayoutEpoch; }
  void NoteSeriesLayoutChange() { ++m_seriesLayoutEpoch; }
  // The number of the series' change marks (ChartSeries::ChangedFrom): it goes
  // up each time a recalculating update has let every indicator read them and
  // they are cleared.
  std::uint64_t ChangeMarkEpoch() const { return m_changeMarkEpoch; }

  // The bars the drawings stand on: those of the chart's longest series that is no
  // indicator (the first of the longest), with the chart's bar interval.
  ChartBars DrawingBars() const;

  // --- Edits the chart's parts ask for ---
  // The user changed a drawing: the chart's `Changed` flag goes up.
  void NoteChanged() { Changed = 1; }
  // A drawing waits for the bars of its points: every update that brings new bars
  // looks for them again.
  void NoteDrawingsWaiting() {
    m_drawingsWaiting = true;
    m_waitingTriedBars = -1;
  }
  // Puts the drawings that wait for their bars on them, once the chart has bars it
  // had not when they were last looked for (a replay reaching the day they were
  // made on); nothing while none waits.
  void PlaceWaitingDrawings();
  // Whether an indicator's calculation is under way; records appended meanwhile
  // leave the record window alone.
  void NoteCalculating(std::uint8_t calculating) { m_calculating = calculating; }
  // Puts the calculating flag back as it was when made; the second form sets it
  // until then.
  class KeepCalculating {
  public:
    explicit KeepCalculating(ChartView& view) : m_view(view), m_saved(view.m_calculating) {}
    KeepCalculating(ChartView& view, std::uint8_t calculating) : KeepCalculating(view) {
      m_view.m_calculating = calculating;
    }
    KeepCalculating(const KeepCalculating&) = delete;
    KeepCalculating& operator=(const KeepCalculating&) = delete;
    ~KeepCalculating() { m_view.m_calculating = m_saved; }

  private:
    ChartView& m_view;
    std::uint8_t m_saved;
  };
  // Whether an indicator's parameter dialog waits for its Apply.
  void NoteParamDialogOpen(bool open) { m_paramDialogOpen = open ? 1 : 0; }
  // A record appended outside a calculation ends the record window at the
  // series' `records`.
  void FollowAppendedRecord(int records) {
    if (!m_calculating) m_lastVisible = records;
  }
  // The record window starts no later than `end`, where a panel's series ends.
  void HoldFirstVisibleWithin(int end) {
    if (m_firstVisible > end) m_firstVisible = end;
  }
  // The price styles' parameters and what painting lays out (the date axis'
  // label positions, the price style's positions and tables) are the chart's:
  // the painters return them as values and the chart keeps them
  // (chartcontrol/model/chart_layout.h).

  // --- Panels and series ---
  // The visible panel with the smallest top below y; -1 when none.
  virtual int PanelBelowY(double y) const = 0;
  // The visible panel with the largest top above y (the one holding y); -1 when none.
  virtual int PanelAboveY(double y) const = 0;
  // The bottom-most visible panel; -1 when none is visible.
  virtual int LowestPanel() const = 0;
  // The first series of that name in all 25 panels, hidden ones included; null
  // when none.
  virtual ChartSeries* FindSeriesInAnyPanel(std::string_view name) const = 0;
  // The first series of that name in the visible panels; null when none.
  virtual ChartSeries* FindVisibleSeries(std::string_view name) const = 0;
  // The chart's record count: the most records of any series of the visible
  // panels that is not an indicator.
  virtual int CountRecords() const = 0;
  // AddSeries, and AppendValue for each record of a run in turn, for the extra
  // lines of indicators.
  virtual void AddChartSeries(const std::string& name, std::int32_t seriesType,
                              std::int32_t panel) = 0;
  virtual void AppendSeriesValues(const std::string& name,
                                  std::span<const SeriesRecord> records) = 0;
  // A deleted series: while a paint or a notification is walking the panels it
  // lives on until that is over, so that nothing it holds dangles.
  virtual void RetireSeries(std::unique_ptr<ChartSeries> series) = 0;
  // Keeps deleted series and panels alive while it lives (see RetireSeries).
  class DeferDeletions {
  public:
    explicit DeferDeletions(ChartView& view) : m_view(view) { ++m_view.m_deferDepth; }
    DeferDeletions(const DeferDeletions&) = delete;
    DeferDeletions& operator=(const DeferDeletions&) = delete;
    ~DeferDeletions() {
      if (--m_view.m_deferDepth == 0) m_view.FreeRetired();
    }

  private:
    ChartView& m_view;
  };
  // The pictures of the custom markers' files, shared by the markers.
  virtual MarkerPictureFiles& MarkerPictures() = 0;
  // What the chart is drawn on (paint/chart_surface.h): the surface the chart
  // gives its view when it is made, handed on to the parts that draw on the
  // window outside a paint.
  ChartSurface& Surface() { return *m_surface; }
  const ChartSurface& Surface() const { return *m_surface; }

  // --- The interaction ---
  // Whether the mouse is free or held, the last mouse position and what is armed,
  // dragged, edited or shown; the chart alone changes it.
  const InteractionState& Interaction() const { return *m_interactionState; }
  // What a drawing, series or indicator answered to a gesture: the chart's mouse
  // turns it into its mode, cursor and flags.
  virtual void Answer(const GestureAnswer& answer) = 0;

  // --- Requests ---
  // Repaints the chart without an update (nothing while a paint is under way).
  virtual void RedrawChart() = 0;
  // Paints the whole chart now and resets the mouse state.
  virtual void ForcePaint() = 0;
  virtual void DeselectAll() = 0;
  virtual int CountSelected() const = 0;
  // Clears the calculated mark of every indicator of all 25 panels.
  virtual void ResetCalculatedFlags() = 0;
  // The text caret over the window while a text is edited.
  virtual void ShowTextCaret(int x, int y) = 0;
  virtual void HideTextCaret() = 0;
  // Starts the timer of that id afresh; it reports the name.
  virtual void SetObjectTimer(const std::string& name, int timerId, int milliseconds) = 0;

  // Events. The item events carry the last mouse position.
  virtual void FireSelectSeries(std::string_view name) = 0;
  virtual void FireItemRightClick(std::int32_t objectType, std::string_view name) = 0;
  virtual void FireItemLeftClick(std::int32_t objectType, std::string_view name) = 0;
  virtual void FireItemDoubleClick(std::int32_t objectType, std::string_view name) = 0;
  virtual void FireItemMouseMove(std::int32_t objectType, std::string_view name) = 0;
  virtual void FireShowDialog() = 0;
  virtual void FireHideDialog() = 0;
  virtual void FireDialogCancel() = 0;
  virtual void FireUserDrawingComplete(std::int32_t studyType, std::string_view name) = 0;

  // Dialogs and texts.
  // The services and the owner window for a dialog of the chart's parts.
  virtual ChartDialogs Dialogs() = 0;
  // The locale of every date and number text the chart makes.
  virtual const platform::TextLocale& TextLocaleInUse() const = 0;
  virtual std::string FromJulianDate(double julianDate) const = 0;

  // Raises a control error: the member that is running is left at once and its
  // caller receives code 0x800A0000 | number with the text.
  [[noreturn]] void ThrowControlError(std::int32_t number, const std::string& text) const;
  [[noreturn]] void ThrowControlError(const ControlErrorInfo& error) const;

protected:
  ChartView();
  ~ChartView();

  // Frees what RetireSeries and the panels' removal kept alive.
  virtual void FreeRetired() = 0;

  // The interaction and the surface the chart holds, set by the chart when it is
  // made.
  const InteractionState* m_interactionState = nullptr;
  ChartSurface* m_surface = nullptr;
  int m_deferDepth = 0;
  std::uint64_t m_seriesEpoch = 0;
  std::uint64_t m_changeMarkEpoch = 0;
  std::uint64_t m_seriesLayoutEpoch = 0;
};

}  // namespace plotvane
