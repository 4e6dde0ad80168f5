// The chart control object: its fields and their defaults, its lifecycle (built,
// given its persisted properties, its window created, torn down), its errors and
// events, and the members of its dispatch interface. Every other part of the
// control works on the fields declared here and on those of its ChartView, the
// part of the chart that the panels, series, drawings and indicators read; the
// control implements the view's requests.
#pragma once

#include <QPointer>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chartcontrol/control/chart_interaction.h"
#include "chartcontrol/files/chart_document.h"
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/model/control_errors.h"
#include "chartcontrol/model/series_lookup_cache.h"
#include "chartcontrol/objects/info_box.h"
#include "chartcontrol/objects/marker_images.h"
#include "chartcontrol/paint/chart_surface.h"
#include "chartcontrol/paint/date_scale.h"
#include "platform/automation/connection_point.h"
#include "platform/automation/control_object.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/font_metrics.h"
#include "platform/canvas/surface.h"

class QWidget;

namespace platform {
class Services;
}

namespace plotvane {

class PrinterDevice;
class LineStudy;

// What follows a member's put or call, kept with the member in the binding table.
enum MemberTail : std::uint32_t {
  kTailChanged = 1,     // sets `Changed`
  kTailUpdate = 2,      // UpdateChart(true)
  kTailRedraw = 4,      // RedrawChart
  kTailForcePaint = 8,  // ForcePaint
  kTailModified = 16,   // SetModifiedFlag
};

class CPlotvaneCtrl final : public platform::automation::ControlObject,
                            public ChartDocument,
                            public ChartSurface {
public:
  using HResult = platform::automation::HResult;
  using Variant = platform::automation::Variant;

  // The version banner, the initial `Version` text.
  static constexpr std::string_view kVersionBanner = "Plotvane Control 5.1";

  CPlotvaneCtrl();
  ~CPlotvaneCtrl();
  CPlotvaneCtrl(const CPlotvaneCtrl&) = delete;
  CPlotvaneCtrl& operator=(const CPlotvaneCtrl&) = delete;

  // How many control objects live (the library may unload when none does).
  static int LiveCount();

  // The chart's state by name: the control changes it, and its own routines and
  // the tests' set-up reach it through the control.
  using ChartDocument::m_priceColor;
  using ChartState::Changed;
  using ChartState::m_barColors;
  using ChartState::m_barColorSeries;
  using ChartState::m_calculating;
  using ChartState::m_firstVisible;
  using ChartState::m_holdPaint;
  using ChartState::m_labelX;
  using ChartState::m_lastVisible;
  using ChartState::m_panels;
  using ChartState::m_paramDialogOpen;
  using ChartState::m_plotHeight;
  using ChartState::m_plotWidth;
  using ChartState::m_priceSeries;
  using ChartState::m_priceStyleParams;
  using ChartState::m_priceStyleTable1;
  using ChartState::m_priceStyleTable2;
  using ChartState::m_priceStyleTable3;
  using ChartState::m_priceStyleX;
  using ChartState::m_printing;
  using ChartState::m_props;
  using ChartState::m_scaleDrawn;
  using ChartState::m_scaleWidth;
  using ChartState::m_working;
  using ChartState::RightDrawingSpacePixels;

  // --- The object as its container sees it ---
  HResult idOfName(std::string_view name, platform::automation::DispId* id) override;
  HResult invoke(platform::automation::DispId id, platform::automation::InvokeKind kind,
                 std::span<const Variant> args, Variant* result,
                 platform::automation::ExceptionInfo* exception) override;
  void release() override;
  void setClientSite(platform::automation::ControlSite* site) override { m_site = site; }
  HResult initNew() override;
  HResult load(const platform::automation::PropertyBag& bag) override;
  HResult save(platform::automation::PropertyBag& bag, bool clearDirty) override;
  bool isDirty() const override { return m_modified; }
  HResult createWindow(QWidget* parent) override;
  QWidget* window() const override;
  void destroyWindow() override;
  HResult advise(platform::automation::Dispatch* sink, std::uint32_t* cookie) override;
  HResult unadvise(std::uint32_t cookie) override;

  // --- Lifecycle ---
  // WM_CREATE: the 25 panels, the defaults, the info panel, the plot size and the
  // name tables, once per object. Returns 0.
  int OnCreate();
  // The window's new client size: the visible panels are scaled to the new height
  // and stay stacked without gaps; then the chart is updated.
  void OnSize(int width, int height);
  // The layout of the panels applied again at the current size.
  void Relayout() override;
  void DoPropExchange(platform::automation::PropertyExchange& exchange);
  // Every persisted member back to its default.
  void OnResetState();
  // Deletes the drawing objects of every panel; with `everything`, also the info
  // panel, every series and the panels themselves.
  void ReleaseAll(bool everything) override;
  void BuildNameTables();

  // --- Services of the control for its parts ---
  void SetModifiedFlag(bool modified = true);
  // Run mode of the container (true without a container).
  bool AmbientUserMode() const;
  // The locale of every date and number text the control makes.
  const platform::TextLocale& TextLocaleInUse() const override;
  // The tail of a member of the binding table.
  void ApplyMemberTail(std::uint32_t tail);
  // The update engine: recalculates marked indicators, drops empty panels, checks
  // the series lengths (unless `skipLengthCheck`), refreshes the drawing copies
  // and asks for a repaint. `Update` is the one caller that checks the lengths.
  void UpdateChart(bool skipLengthCheck) override;
  // Repaints the chart without an update (nothing while a paint is under way).
  void RedrawChart() override;
  // Paints the whole chart now and resets the mouse state; ignored while a paint
  // is under way.
  void ForcePaint() override;
  // Asks the window to paint the chart afresh at its next paint event.
  void InvalidateControl();

  // --- Painting ---
  // The window's paint: the chart (or, in design mode, the logo) onto the front
  // surface that the window shows.
  void OnPaint();
  // Paints onto `dc` unless a paint is already under way (a paint asked for from
  // inside a Paint event is ignored), painting is held, or there is no window.
  void PaintBackground(platform::canvas::Canvas& dc);
  // Composes the chart in the back buffer and copies it to `dc`, the window's
  // surface; the buffer is made afresh, the size of `dc`, after every update.
  void PaintChart(platform::canvas::Canvas& dc);
  // Paints a panel marked for it (and takes the mark away): its background and
  // value scale, the drawings behind the series, the series, the drawings in
  // front and the titles, keeping what each step lays out before the next.
  void PaintPanel(ChartPanel& panel, platform::canvas::Canvas& dc);
  // Draws a panel's value scale and keeps what it lays out; returns the scale's
  // rectangle inside its border line (empty when nothing is shown).
  PixelRect PaintValueScale(ChartPanel& panel, platform::canvas::Canvas& dc);
  // Paints the date axis and keeps its label positions.
  void PaintDateAxis(platform::canvas::Canvas& dc);
  // Keeps what a panel's paint or a series' paint laid out: the parts it laid
  // out replace the chart's.
  void KeepPanelLayout(ChartPanel& panel, const PanelLayout& laid);
  void KeepSeriesLayout(ChartSeries& series, SeriesLayout laid);
  // Fits the value scale's width before a frame places anything by it: when the
  // width changes, the drawings are placed again and every panel is painted anew.
  void FitValueScaleForFrame();
  // With the vertical grid, paints the price series (which places the columns of
  // the further price styles) and the date axis, whose labels the panels' grid
  // lines stand at; sets m_priceSeries.
  void PlaceVerticalGrid(platform::canvas::Canvas& dc);
  // What design mode shows: the control's logo on white.
  void DrawDesignLogo(platform::canvas::Canvas& dc);
  // Copies a rectangle of the back buffer to the window at the same place; used to
  // erase what was drawn on the window outside painting.
  void BlitFromBuffer(int left, int top, int right, int bottom) override;
  // Widens the value scale to the widest value text and works out the pixels per
  // record again.
  void FitValueScaleWidth() override;
  // Draws a panel's value scale again (panels 0 to 23) and shows it.
  void ReDrawYScale(std::int32_t panel);
  // Marks a value of a series in the value scale until the next repaint.
  void ShowLastTick(const std::string& name, double value);
  // Paints the chart afresh and writes the back buffer to the file as a 24-bit
  // bitmap; raises the file error when the file cannot be written, leaving any old
  // file as it was.
  void SaveChartBitmap(const std::string& fileName);
  // Prints the whole chart on one landscape page, document "Plotvane": the visible
  // panels and the date axis drawn off-screen in white and black, the printer
  // chosen in the print dialog, the picture stretched over the page. Nothing when
  // the dialog is cancelled or a paint is under way; a failure of the printing
  // raises control error 1010 with its text.
  void PrintChart();
  // Where PrintChart gets its printer (null: the choice was cancelled); the print
  // dialog unless one is set, so that a test prints without it.
  using PrinterChooser = std::function<std::unique_ptr<PrinterDevice>(QWidget* owner)>;
  void SetPrinterChooser(PrinterChooser chooser) { m_printerChooser = std::move(chooser); }
  // Gives every series of the name in the visible panels the colour, remembers it
  // as the price colour for a ".close" series, then updates and marks the chart.
  void SetSeriesColor(const std::string& name, std::int32_t color) override;
  // The change handler of a boolean notify member (`RealTimeXLabels`, `XGrid`,
  // `CrossHairs`, ...), run after the container wrote the member: the working flag
  // is on only when the member is 1, then the member's update and marks follow in
  // its own order. Other ids do nothing.
  void OnNotifyFlagChanged(platform::automation::DispId id);
  // Opens the help file at the topic: a relative name lies in the host program's
  // folder. Without a viewer the user is told which file and topic were asked for.
  void OpenHelpTopic(const std::string& fileName, std::int32_t topic);

  // --- Right button, wheel and crosshair ---
  // Errors of the updates and scrolls these run are caught: nothing leaves an
  // input handler.
  void OnRButtonDown(int x, int y);
  // `inClient`: the release lies in the window, where it completes the stock click.
  void OnRButtonUp(int x, int y, bool inClient = true);
  // The middle button: the control has no use of its own for it, but its release
  // completes the stock click like the other two buttons'.
  void OnMButtonDown();
  void OnMButtonUp(bool inClient = true);
  // One record later for a positive delta, one earlier for a negative one.
  int OnMouseWheel(int delta);
  // A left double click: remembered, offered to the panels under it, then
  // `DoubleClick`. Ignored while the parameter dialog is open.
  void OnLButtonDblClk(int x, int y);
  // A typed character goes to every text object (only one being edited takes it),
  // then `OnChar`; a released key fires `OnKeyUp`. Values travel as 16-bit integers.
  void OnChar(int character, int repeatCount, int flags);
  void OnKeyUp(int key, int repeatCount, int flags);
  // The window lost the focus: the next right press restores it from the back
  // buffer, and a text being typed is placed.
  void OnKillFocus();
  // Places the text being typed, if any (a release outside the panels, the focus
  // gone).
  void EndTextTyping();
  // The text caret, 2 x 15 pixels, shown over the window while a text is edited:
  // ShowTextCaret places it hidden and shows it when timer 1 fires 200 ms later;
  // HideTextCaret stops that timer and hides it at (-1, -1).
  void ShowTextCaret(int x, int y) override;
  void HideTextCaret() override;
  static constexpr int kCaretWidth = 2;
  static constexpr int kCaretHeight = 15;
  bool CaretShown() const { return m_interaction.m_caretVisible != 0; }
  int CaretX() const { return m_interaction.m_caretX; }
  int CaretY() const { return m_interaction.m_caretY; }
  // Inverting crosshair lines on the window at the mouse position.
  void DrawCrossHair(int x, int y);
  // The window has just been given the chart afresh within `copied`: the crosshair
  // lines that stood there are drawn again, so that the next mouse move, which
  // draws them once more to take them away, leaves nothing behind.
  void RedrawCrossHair(const platform::canvas::Rect& copied);
  // Copies the whole back buffer to the window.
  void RestoreWindow();
  // Sets the mouse cursor at once.
  void ShowCursor(int cursorId);
  // Shows a cursor on the window without changing the interaction's cursor (the next
  // set-cursor of the window brings the control's own back): the hover cursors of
  // studies.
  void PreviewCursor(int cursorId);

  // --- Left button and mouse moves (hover, select, drag series and separators,
  // the zoom band, the information panel, placing armed drawings) ---
  // The window's cursor: the wait cursor or cursor 217 by `MousePointer`, else
  // the interaction's cursor (during a series drag chosen by where the mouse is),
  // else the arrow. Returns the cursor shown (kWaitCursor, 0 for the arrow).
  static constexpr int kWaitCursor = -1;
  int OnSetCursor();
  void OnMouseMove(int x, int y);
  // The mouse has left the window, or a menu takes it: no hover box stays up.
  void OnMouseLeave();
  void OnLButtonDown(int x, int y);
  void OnLButtonUp(int x, int y, bool inClient = true);
  // Moves a series, found by name in all 25 panels, to panel `toPanel` as a
  // release of the left button at the last mouse position would.
  void MoveSeries(const std::string& name, std::int32_t fromPanel, std::int32_t toPanel);
  // The panel that AddSeries puts a series asked for panel `panel` into: the
  // lowest visible panel for one beyond them (panel 0 while none is visible), a
  // new panel when all 25 are in use; -1 when there is none.
  int PanelForNewSeries(int panel);
  // Deletes that very series from the panel as RemoveSeries deletes the first of
  // a name: an emptied panel goes, the chart is updated, and DeleteSeries fires
  // with `eventName`.
  void RemoveSeriesFrom(int panel, const ChartSeries& series, std::string eventName);
  // Takes the crosshair off the window, switches it off and updates.
  void RemoveCrossHair();

  // --- Line-study and object geometry members ---
  struct ObjectGeometry {
    double startValue = kNullValue;
    double endValue = kNullValue;
    std::int32_t startRecord = static_cast<std::int32_t>(kNullValue);
    std::int32_t endRecord = static_cast<std::int32_t>(kNullValue);
  };
  ObjectGeometry GetObjectGeometry(std::int32_t objectType, const std::string& key) const;
  void SetObjectPosition(std::int32_t objectType, const std::string& key, std::int32_t startRecord,
                         double startValue, std::int32_t endRecord, double endValue);
  void DrawLineStudy(std::int32_t studyType, const std::string& key);
  double GetLineStudyParam(const std::string& key, std::int16_t paramNum) const;
  void SetLineStudyParam(const std::string& key, std::int16_t paramNum, double value);
  bool IsSelected(const std::string& key) const;
  std::string SelectedKey() const;
  std::int32_t SelectedType() const;
  std::int32_t GetObjectCount(std::int32_t type) const;
  bool UserEditing() const;
  // The measurements of the chart font that layout and text use; the rendered
  // font's unless a test sets fixed ones. The metrics must outlive the control.
  void SetFontMetrics(const platform::canvas::FontMetrics& metrics);
  void DeselectAll() override;
  int CountSelected() const override;
  // Clears the calculated mark of every indicator of all 25 panels.
  void ResetCalculatedFlags() override;

  // --- Panels, series and the record window ---
  // Members that reach panels by index do nothing without the 25 panels
  // (HasPanels).
  // The panel of an index in 0..kPanelCount-1.
  // The visible panel with the smallest top below y; -1 when none.
  int PanelBelowY(double y) const override;
  int TopPanel() const { return PanelBelowY(-1.0); }
  // The visible panel with the largest top above y (the one holding y); -1 when none.
  int PanelAboveY(double y) const override;
  // The bottom-most visible panel; -1 when none is visible.
  int LowestPanel() const override;
  // The first panel of all 25 holding a series of that name; -1 when none.
  int FindPanelOfSeries(std::string_view name) const;
  // The first series of that name in all 25 panels, hidden ones included; null
  // when none.
  ChartSeries* FindSeriesInAnyPanel(std::string_view name) const override;
  // The first series of that name in the visible panels; null when none.
  ChartSeries* FindVisibleSeries(std::string_view name) const override;
  // The chart's record count: the most records of any series of the visible
  // panels that is not an indicator.
  int CountRecords() const override;
  // Creates the series object of a type code in a panel (no object for other codes).
  void CreateSeries(int panel, std::int32_t type, const std::string& name);
  void AppendValueCore(const std::string& name, double jDate, double value, bool tick);
  // Deletes an empty panel; the panels below move up one index.
  void RemovePanel(int index);

  // Deleted series and panels: when a paint or a notification is walking the
  // panels, what is deleted lives on until it is over, so that nothing it holds
  // dangles. Group links are forgotten at every deletion (SeriesEpoch).
  void RetireSeries(std::unique_ptr<ChartSeries> series) override;
  void RetirePanel(std::unique_ptr<ChartPanel> panel);

  // --- Events ---
  void FireEvent(platform::automation::DispId event, std::span<const Variant> args);
  void FireSelectSeries(std::string_view name) override;
  void FireDeleteSeries(std::string_view name);
  void FireMouseMove(std::int32_t x, std::int32_t y, std::int32_t record);
  void FirePaint(std::int32_t panel);
  void FireScroll();
  // The item events carry the last mouse position.
  void FireItemRightClick(std::int32_t objectType, std::string_view name) override;
  void FireItemLeftClick(std::int32_t objectType, std::string_view name) override;
  void FireItemDoubleClick(std::int32_t objectType, std::string_view name) override;
  void FireItemMouseMove(std::int32_t objectType, std::string_view name) override;
  void FireShowInfoPanel();
  void FireZoom();
  void FireOnLButtonDown();
  void FireOnLButtonUp();
  void FireShowDialog() override;
  void FireHideDialog() override;
  void FireEnumIndicator(std::string_view name, std::int32_t id);
  void FireEnumPriceStyle(std::string_view name, std::int32_t id);
  void FireClick();
  void FireOnRButtonDown();
  void FireOnRButtonUp();
  void FireOnChar(std::int16_t character, std::int16_t repeatCount, std::int16_t flags);
  void FireOnKeyUp(std::int16_t character, std::int16_t repeatCount, std::int16_t flags);
  void FireEnumSeries(std::string_view name, std::int32_t panel, std::int32_t seriesType);
  void FireDialogCancel() override;
  void FireSeriesMoved(std::string_view name, std::int32_t fromPanel, std::int32_t toPanel);
  void FireDoubleClick();
  void FireUserDrawingComplete(std::int32_t studyType, std::string_view name) override;

  // --- Members of the dispatch interface ---
  void AboutBox();
  double ToJulianDate(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                      std::int32_t minute, std::int32_t second) const;
  std::string FromJulianDate(double julianDate) const override;
  void EnumIndicators();
  void EnumPriceStyles();

  // Panels and series.
  int AddChartPanel() override;
  int AddSeries(const std::string& name, std::int32_t type, std::int32_t panel);
  void AppendValue(const std::string& name, double jDate, double value);
  void AppendValueAsTick(const std::string& name, double jDate, double value);
  void EditValue(const std::string& name, double jDate, double value);
  void EditValueByRecord(const std::string& name, std::int32_t record, double value);
  void ClearValues(const std::string& name);
  void RemoveSeries(const std::string& name) override;
  void ScrollLeft(std::int32_t records);
  void ScrollRight(std::int32_t records);
  void SetBarInterval(std::int32_t minutes);
  void OnBarStartTimeChanged();

  // The record window and record lookups.
  void ZoomIn(std::int32_t records);
  void ZoomOut(std::int32_t records);
  void ResetZoom();
  void ZoomUserDefined();
  void SetFirstVisibleRecord(std::int32_t record);
  void SetLastVisibleRecord(std::int32_t record);
  double GetValue(const std::string& name, std::int32_t record) const;
  double GetJDate(const std::string& name, std::int32_t record) const;
  double GetValueByJDate(const std::string& name, double jDate) const;
  std::int32_t GetXPixel(std::int32_t record) const;
  std::int32_t GetYPixel(double value) const;

  // Value queries.
  double GetSeriesMax(const std::string& name, bool ignoreZero, bool visibleOnly) const;
  double GetSeriesMin(const std::string& name, bool ignoreZero, bool visibleOnly) const;
  std::int32_t GetRecordByJDate(double jDate) const;
  double GetYValueByPixel(std::int32_t pixel) const;
  std::string SeriesName(std::int32_t index) const;
  bool SeriesVisible(const std::string& name) const;
  void SetSeriesVisible(const std::string& name, bool visible);
  void SetSeriesUpDownColors(const std::string& name, std::int32_t upColor, std::int32_t downColor);
  void EnumSeries();
  std::int32_t CrossOverRecord(std::int32_t record, const std::string& series1,
                               const std::string& series2) const;
  double CrossOverValue(std::int32_t record, const std::string& series1,
                        const std::string& series2) const;
  // Entry `record` (from 1) of price-style value table 1, 2 or 3.
  double GetPriceStyleValue(int table, std::int32_t record) const;
  // The first entry of a price-style value table whose date reads as `jDate` does.
  double GetPriceStyleValueByJDate(int table, double jDate) const;

  // Indicators.
  // Puts a new indicator of that number at the end of a panel's series; it is
  // calculated at the next recalculating update. Refuses a key any series has
  // (1355), a number without an indicator (1225) and a panel outside 0..24.
  bool AddIndicatorSeries(std::int32_t indicatorType, const std::string& key, std::int32_t panel,
                          bool userParams) override;
  // Parameter `paramNum` (from 1) of the indicator with that key, looked for in
  // all 25 panels; "", 0.0 or 0 where there is none. A put stores into every
  // match that has the parameter and marks the chart changed in any case.
  std::string GetIndPropStr(const std::string& key, std::int16_t paramNum) const;
  double GetIndPropDbl(const std::string& key, std::int16_t paramNum) const;
  std::int16_t GetIndPropInt(const std::string& key, std::int16_t paramNum) const;
  void SetIndPropStr(const std::string& key, std::int16_t paramNum, const std::string& value);
  void SetIndPropDbl(const std::string& key, std::int16_t paramNum, double value);
  void SetIndPropInt(const std::string& key, std::int16_t paramNum, std::int16_t value);
  // Asks the indicator with that key for its parameter dialog at a recalculating
  // update run at once.
  void ShowIndicatorDialog(const std::string& key);
  // Series of the visible panels with that indicator number (-1: not indicators).
  std::int32_t GetIndicatorCountByType(std::int32_t indicatorType) const;
  void RecalculateIndicators();
  // The indicator number of the first series of that name in the visible panels;
  // -1 for other series and unknown names.
  std::int32_t GetIndicatorType(const std::string& seriesName) const;
  // AddSeries and AppendValue for the extra lines of indicators.
  void AddChartSeries(const std::string& name, std::int32_t seriesType,
                      std::int32_t panel) override;
  void AppendSeriesValues(const std::string& name, std::span<const SeriesRecord> records) override;
  // Action 2: selects the first series of that name in the visible panels and
  // hands it the last double click; other actions do nothing.
  void DoubleClickSeries(std::int32_t action, const std::string& name);

  // Chart files and templates by kind: 0 and 1 the chart file, 2 and 3 the
  // general template, 4 and 5 the object template (even kinds save, odd ones
  // load). Both return 1; failures are raised as control errors. A save replaces
  // the file only once it is completely written; a load keeps m_fileBusy set
  // throughout, so the indicators it brings calculate at the next update.
  std::int32_t SaveChartData(const std::string& fileName, std::int32_t kind);
  std::int32_t LoadChartData(const std::string& fileName, std::int32_t kind);

  // One-shot timers. SetObjectTimer remembers the name (one for all timers) and
  // starts the timer of that id afresh. OnTimer: 1 shows the caret, 2 updates, 3
  // updates with the indicators recalculated, 4 fires DialogCancel, 600 to 699
  // are the objects' hover timers. An error of an update started
  // there has no caller to go to: it is shown in a box titled "Error:".
  void SetObjectTimer(const std::string& name, int timerId, int milliseconds) override;
  bool TimerPending(int timerId) const;
  void OnTimer(int timerId);
  // Message boxes and dialogs the control shows on its own: through the given
  // services, else the host's (the site's ambient services), else Qt's own. The
  // services must outlive the control or be replaced by null first.
  void SetMessageServices(platform::Services* services) { m_messageServices = services; }
  platform::Services* DialogServices() const;
  // Those services, else Qt's own.
  platform::Services& ServicesInUse();
  ChartDialogs Dialogs() override;
  int ShowMessageBox(const std::string& text, int style, const std::string& title);
  // The colour dialog through the same services; nothing when cancelled.
  std::optional<std::int32_t> ChooseColor(std::int32_t initial);
  // An error that reached a boundary with no caller, in a box titled "Error:".
  void ShowErrorBox(const std::string& text) { Dialogs().ShowErrorBox(text); }

  // Markers, texts, line studies and the object members (found by key with
  // regard to case unless a member says otherwise).
  // A canvas on the window's surface, for drawing outside painting; null without
  // a window. ReleaseChartDC shows the changed rectangle.
  std::unique_ptr<platform::canvas::ImageCanvas> GetChartDC() override;
  void ReleaseChartDC(const PixelRect& changed) override;
  bool ShowOutline(DragOutline& outline) override { return m_interaction.ShowOutline(outline); }
  MarkerPictureFiles& MarkerPictures() override { return m_markerPictures; }
  // A marker of a symbol type at a record (from 1) and value of a visible panel;
  // nothing for any other panel.
  void AddSymbolObject(std::int32_t panel, double value, std::int32_t record,
                       std::int32_t symbolType, const std::string& key, const std::string& text);
  // The same with the picture of a bitmap file.
  void AddSymbolObjectFromFile(std::int32_t panel, double value, std::int32_t record,
                               const std::string& fileName, const std::string& key,
                               const std::string& text);
  // Arms the placing of a marker with the mouse.
  void AddUserSymbolObject(std::int32_t symbolType, const std::string& key,
                           const std::string& text);
  // Deletes the first marker with the key in the visible panels, then updates.
  void RemoveSymbolObject(const std::string& key);
  // In each visible panel, the first object of the type's list with the key.
  void RemoveObject(std::int32_t objectType, const std::string& key);
  // A text at pixel (x, y) of a visible panel, placed at once.
  void AddStaticText(std::int32_t panel, const std::string& text, const std::string& key,
                     std::int32_t color, bool selectable, std::int32_t x, std::int32_t y);
  // Arms the typing of a text at the next release over a panel (only while
  // idle); sets Changed in any case.
  void AddUserDefinedText(const std::string& key);
  // Arms the drawing of a trend line with two clicks.
  void AddUserTrendLine(const std::string& key);
  // A finished trend line between two chart points of panel 0 to 24 (hidden
  // panels too); control error 1003 when it cannot be made.
  void DrawTrendLine(std::int32_t panel, double leftValue, std::int32_t leftRecord,
                     double rightValue, std::int32_t rightRecord, const std::string& key);
  std::int32_t GetObjectColor(std::int32_t objectType, const std::string& key) const;
  // The pen width (`width`) or pen style of line studies (604); 0 for others.
  std::int32_t GetObjectPen(std::int32_t objectType, const std::string& key, bool width) const;
  void SetObjectPen(std::int32_t objectType, const std::string& key, bool width,
                    std::int32_t value);
  void SetObjectColor(std::int32_t objectType, const std::string& key, std::int32_t color);
  bool GetObjectSelectable(std::int32_t objectType, const std::string& key) const;
  void SetObjectSelectable(std::int32_t objectType, const std::string& key, bool selectable);
  std::string GetObjectText(std::int32_t objectType, const std::string& key) const;
  void SetObjectText(std::int32_t objectType, const std::string& key, const std::string& text);
  std::int32_t GetObjectZOrder(const std::string& key, std::int32_t objectType) const;
  void SetObjectZOrder(const std::string& key, std::int32_t objectType, std::int32_t zOrder);
  // Raises 1301 for symbol and text types.
  std::int32_t GetObjectFillStyle(const std::string& key, std::int32_t objectType) const;
  void SetObjectFillStyle(const std::string& key, std::int32_t objectType, std::int32_t style);
  // Deletes every drawing of all 25 panels; series and horizontal lines stay.
  void ClearDrawings();
  // 25 fresh hidden panels, a new information panel; the properties stay.
  void RemoveAllSeries();
  // The series (indicators included) of the visible panels.
  std::int32_t SeriesCount() const;

  // --- Fields ---
  // Panels, drawing and view state.
  DateScale m_dateScale;
  std::unique_ptr<InfoBox> m_infoBox;
  std::uint8_t m_bufferInvalid = 1;
  // The pictures of the custom markers' files, shared by the markers.
  MarkerPictureFiles m_markerPictures;
  int m_pixelsPerRecord = 0;
  int m_lastScrollRecord = 0;
  int m_currentPanel = 0;
  std::vector<std::string> m_indicatorNames;
  std::vector<std::string> m_priceStyleNames;
  int m_priceStyleExtent = 0;

  // Update and state flags.
  std::uint8_t m_needsRecalc = 0;
  std::uint8_t m_painting = 0;
  std::uint8_t m_fileBusy = 0;
  std::uint8_t m_movingSeries = 0;
  std::uint8_t m_windowClean = 1;
  std::uint8_t m_created = 0;

  // The mouse: its state machine, the mode and flags the chart's parts read, and
  // everything a gesture keeps between events.
  ChartInteraction m_interaction{*this};
  void Answer(const GestureAnswer& answer) override { m_interaction.Apply(answer); }
  static constexpr int kStudyCursor = ChartInteraction::kStudyCursor;
  static constexpr int kTextCursor = ChartInteraction::kTextCursor;
  using UserSymbol = ChartInteraction::UserSymbol;
  // The date of the newest tick appended (AppendValueAsTick); 0 before the first.
  double m_newestTickDate = 0.0;
  // A marker just placed at `record`: on the bar the ticks are building it keeps
  // the time of the newest tick, the time it was made, which tells the bar that
  // holds it in a later session's history better than the bar's own minutes.
  void KeepTimeOfNewMarker(ChartObject& marker, std::int32_t record) const;

  // Timers (the object name they report is m_interaction.timerObjectName).
  std::shared_ptr<class ControlTimers> m_timers;
  platform::Services* m_messageServices = nullptr;
  PrinterChooser m_printerChooser;

  // Keeps the control alive while a call from its host is under way: a host that
  // releases the control from inside one of the events that the call fires has the
  // release carried out when the outermost call returns.
  class KeepAlive {
  public:
    explicit KeepAlive(CPlotvaneCtrl& control) : m_control(control) { ++m_control.m_busyDepth; }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;
    ~KeepAlive() {
      if (--m_control.m_busyDepth == 0 && m_control.m_releasePending) delete &m_control;
    }

  private:
    CPlotvaneCtrl& m_control;
  };

private:
  friend class ChartInteraction;
  // The chart edits that the left button's release ends in: the record window
  // of a zoom band, the bottom edge of panel `panel` dropped at y, and the
  // series of those names moved to panel `forcedTarget` (-1: the one under y,
  // or new panels below the panels).
  void ZoomToBand(int startX, int endX);
  void DropSeparator(int panel, int y);
  void MoveSeriesByName(const std::vector<std::string>& names, int forcedTarget, int y);
  // The copy of a moved series in the destination panel; null when none can be made.
  ChartSeries* MakeMovedCopy(const ChartSeries& original, int destination);

  void FreeRetired() override;
  // The window kept inside the records by the scroll and zoom members.
  void ClampWindowToRecords();

  // Sets the defaults that OnCreate gives the property members and working copies.
  void SetCreationDefaults();
  HResult exchangeProperties(platform::automation::PropertyExchange exchange);

  // Sets m_painting (and keeps deleted series and panels alive) for one paint.
  class PaintScope;
  // The front surface at the window's size; false without a window.
  bool FrontAtWindowSize();
  // The visible panels and the date axis painted afresh into a new picture of the
  // size in print colours; the screen's colours and drawing copies come back after.
  QImage RenderChartForPrint(int width, int height);

  platform::automation::ControlSite* m_site = nullptr;
  platform::automation::ConnectionPoint m_events;
  QPointer<QWidget> m_window;
  bool m_modified = false;
  int m_busyDepth = 0;
  bool m_releasePending = false;
  // Where recent series lookups by name ended, under the layout epoch they were
  // made in.
  mutable SeriesLookupCache m_lookupCache;
  std::vector<std::unique_ptr<ChartSeries>> m_retiredSeries;
  std::vector<std::unique_ptr<ChartPanel>> m_retiredPanels;
  // Qt's own services, made when a box is shown with no other services.
  std::unique_ptr<platform::Services> m_ownServices;
};

// A boolean notify member persisted as a boolean: loading stores 1 or 0.
void ExchangeNotifyFlag(platform::automation::PropertyExchange& exchange, std::string_view name,
                        std::int32_t& member, bool defaultValue);

}  // namespace plotvane
