// The chart control object: its fields and their defaults, its lifecycle (built,
// given its persisted properties, its window created, torn down), its errors and
// events, and the members of its dispatch interface. Every other part of the
// control works on the fields declared here.
#pragma once

#include <QPointer>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chartcontrol/core/chart_panel.h"
#include "chartcontrol/core/control_errors.h"
#include "chartcontrol/core/date_scale.h"
#include "chartcontrol/core/info_box.h"
#include "platform/automation/connection_point.h"
#include "platform/automation/control_object.h"

class QWidget;

namespace plotvane {

class ChartSeries;

inline constexpr int kPanelCount = 25;
inline constexpr int kPriceStyleParamCount = 10;

// The members the container reads and writes through the property members; the
// ones that are persisted are named in DoPropExchange.
struct PropertyMembers {
  std::int32_t horizontalSeparatorColor = 0;
  std::int32_t valuePanelColor = 0;
  std::int32_t chartBackColor = 0;
  std::int32_t chartForeColor = 0;
  std::int32_t gridColor = 0;  // the `Gridcolor` member
  std::int32_t upColor = 0;
  std::int32_t downColor = 0;
  std::int32_t lineColor = 0;
  std::int32_t valueViewGradientTop = 0;
  std::int32_t valueViewGradientBottom = 0;
  std::int32_t backGradientTop = 0;
  std::int32_t backGradientBottom = 0;
  std::int32_t candleUpOutlineColor = 0;
  std::int32_t candleDownOutlineColor = 0;
  std::int32_t scaleAlignment = 0;
  std::int32_t scaleType = 0;
  std::int32_t scalePrecision = 0;
  std::int32_t priceStyle = 0;
  bool realTimeXLabels = false;
  bool showRecordsForXLabels = false;
  double darvasStopPercent = 0.0;
  bool horizontalSeparators = false;
  bool displayTitleBorder = false;
  bool yGrid = false;
  bool xGrid = false;

  std::int32_t barInterval = 0;
  double barStartTime = 0.0;
  std::int32_t maxDisplayRecords = 0;
  std::int32_t mousePointer = 0;
  bool crossHairs = false;
  double yScaleMinTick = 0.0;
  std::int32_t textAreaFontSize = 0;
  std::string textAreaFontName;
  std::string version;
  std::int32_t barWidth = 0;
  bool darvasBoxes = false;
  bool useLineSeriesUpDownColors = false;
  bool displayTitles = false;
  bool useVolumeUpDownColors = false;
  bool threeDStyle = false;
  bool displayInfoText = false;
  bool ignoreSeriesLengthErrors = false;
  std::string id;
  std::string volumePostfixLetter;
  std::string symbol;
};

// The run-time copies of properties that drawing reads; each property's change
// handler refreshes its copy.
struct WorkingCopies {
  double barStartTime = 0.0;
  std::int32_t scalePrecision = 0;
  double yScaleMinTick = 0.0;
  std::int32_t textAreaFontSize = 0;
  std::string textAreaFontName;
  std::string version;
  std::int32_t priceStyle = 0;
  bool realTimeXLabels = false;
  bool showRecordsForXLabels = false;
  bool horizontalSeparators = false;
  bool displayTitles = false;
  bool useLineSeriesUpDownColors = false;
  bool useVolumeUpDownColors = false;
  bool threeDStyle = false;
  std::int32_t horizontalSeparatorColor = 0;
  bool yGrid = false;
  bool xGrid = false;
  bool displayInfoText = false;
  std::int32_t candleUpOutlineColor = 0;
  std::int32_t candleDownOutlineColor = 0;
  std::int32_t valueViewGradientTop = 0;
  std::int32_t valueViewGradientBottom = 0;
  std::int32_t backGradientTop = 0;
  std::int32_t backGradientBottom = 0;
  std::int32_t titleBorderStyle = 0;  // set by DisplayTitleBorder: 15 or 0
};

// What follows a member's put or call, kept with the member in the binding table.
enum MemberTail : std::uint32_t {
  kTailChanged = 1,     // sets `Changed`
  kTailUpdate = 2,      // UpdateChart(true)
  kTailRedraw = 4,      // RedrawChart
  kTailForcePaint = 8,  // ForcePaint
  kTailModified = 16,   // SetModifiedFlag
};

class CPlotvaneCtrl final : public platform::automation::ControlObject {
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
  // The window's new client size.
  void OnSize(int width, int height);
  void DoPropExchange(platform::automation::PropertyExchange& exchange);
  // Every persisted member back to its default.
  void OnResetState();
  // Deletes the drawing objects of every panel; with `everything`, also the info
  // panel, every series and the panels themselves.
  void ReleaseAll(bool everything);
  void BuildNameTables();

  // --- Services of the control for its parts ---
  // Raises a control error: the member that is running is left at once and its
  // caller receives code 0x800A0000 | number with the text.
  [[noreturn]] void ThrowControlError(std::int32_t number, const std::string& text) const;
  [[noreturn]] void ThrowControlError(const ControlErrorInfo& error) const;
  void SetModifiedFlag(bool modified = true);
  // Run mode of the container (true without a container).
  bool AmbientUserMode() const;
  // The locale of every date and number text the control makes.
  const platform::TextLocale& TextLocaleInUse() const;
  // The tail of a member of the binding table.
  void ApplyMemberTail(std::uint32_t tail);
  // The update engine, the repaint without update and the forced paint.
  void UpdateChart(bool skipLengthCheck);
  void RedrawChart();
  void ForcePaint();

  // --- Events ---
  void FireEvent(platform::automation::DispId event, std::span<const Variant> args);
  void FireSelectSeries(std::string_view name);
  void FireDeleteSeries(std::string_view name);
  void FireMouseMove(std::int32_t x, std::int32_t y, std::int32_t record);
  void FirePaint(std::int32_t panel);
  void FireScroll();
  // The item events carry the last mouse position, m_mouseX and m_mouseY.
  void FireItemRightClick(std::int32_t objectType, std::string_view name);
  void FireItemLeftClick(std::int32_t objectType, std::string_view name);
  void FireItemDoubleClick(std::int32_t objectType, std::string_view name);
  void FireItemMouseMove(std::int32_t objectType, std::string_view name);
  void FireShowInfoPanel();
  void FireZoom();
  void FireOnLButtonDown();
  void FireOnLButtonUp();
  void FireShowDialog();
  void FireHideDialog();
  void FireEnumIndicator(std::string_view name, std::int32_t id);
  void FireEnumPriceStyle(std::string_view name, std::int32_t id);
  void FireClick();
  void FireOnRButtonDown();
  void FireOnRButtonUp();
  void FireOnChar(std::int16_t character, std::int16_t repeatCount, std::int16_t flags);
  void FireOnKeyUp(std::int16_t character, std::int16_t repeatCount, std::int16_t flags);
  void FireEnumSeries(std::string_view name, std::int32_t panel, std::int32_t seriesType);
  void FireDialogCancel();
  void FireSeriesMoved(std::string_view name, std::int32_t fromPanel, std::int32_t toPanel);
  void FireDoubleClick();
  void FireUserDrawingComplete(std::int32_t studyType, std::string_view name);

  // --- Members of the dispatch interface ---
  void AboutBox();
  double ToJulianDate(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                      std::int32_t minute, std::int32_t second) const;
  std::string FromJulianDate(double julianDate) const;
  void EnumIndicators();
  void EnumPriceStyles();

  // --- Fields ---
  // Panels, drawing and view state.
  std::vector<std::unique_ptr<ChartPanel>> m_panels;
  DateScale m_dateScale;
  std::unique_ptr<InfoBox> m_infoBox;
  std::uint8_t m_bufferInvalid = 1;
  ChartSeries* m_priceSeries = nullptr;
  int m_plotHeight = 0;
  int m_plotWidth = 0;
  int m_scaleWidth = 30;
  int RightDrawingSpacePixels = 70;
  int m_pixelsPerRecord = 0;
  int m_firstVisible = 0;
  int m_lastVisible = 0;
  int m_lastScrollRecord = 0;
  int m_currentPanel = 0;
  std::vector<int> m_barColors;
  std::vector<double> m_priceStyleParams;
  std::vector<std::string> m_indicatorNames;
  std::vector<std::string> m_priceStyleNames;
  std::vector<int> m_labelX;

  // Update and state flags.
  std::uint8_t Changed = 0;
  std::uint8_t m_needsRecalc = 0;
  std::uint8_t m_calculating = 0;
  std::uint8_t m_painting = 0;
  std::uint8_t m_fileBusy = 0;
  std::uint8_t m_movingSeries = 0;
  std::uint8_t m_paramDialogOpen = 0;
  std::uint8_t m_windowClean = 1;
  std::uint8_t m_holdPaint = 0;
  std::uint8_t m_created = 0;

  // Mouse state.
  int m_mouseMode = 1;
  int m_cursorId = 0;
  int m_mouseX = 0;
  int m_mouseY = 0;
  int m_leftButton = 1;
  std::uint8_t m_drawingArmed = 0;
  std::uint8_t m_separatorDrag = 0;
  std::uint8_t m_seriesDrag = 0;
  ChartPanel* m_dragPanel = nullptr;
  std::vector<std::string> m_moveList;
  int m_moveTargetPanel = -1;
  std::uint8_t m_studyInProgress = 0;
  int m_pendingStudyType = 0;
  std::string m_pendingKey;
  std::uint8_t m_zoomArmed = 0;
  int m_zoomStartX = -1;
  int m_zoomEndX = -1;
  std::array<int, 8> m_crossLines{-1, -1, -1, -1, -1, -1, -1, -1};
  std::uint8_t m_itemRightClicked = 0;

  // Property members and their working copies.
  PropertyMembers m_props;
  WorkingCopies m_working;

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
  // Sets the defaults that OnCreate gives the property members and working copies.
  void SetCreationDefaults();
  HResult exchangeProperties(platform::automation::PropertyExchange exchange);

  platform::automation::ControlSite* m_site = nullptr;
  platform::automation::ConnectionPoint m_events;
  QPointer<QWidget> m_window;
  bool m_modified = false;
  int m_busyDepth = 0;
  bool m_releasePending = false;
};

}  // namespace plotvane
