/*
 * Runs the chart control's life from construction to teardown and connects it to its container:
 * properties loaded and saved, the window made, members invoked, events sent out. A call enters
 * through invoke and is routed by the dispatch table; ApplyMemberTail turns a member's tail flags
 * into updates, repaints and the modified mark. Persisted values live in m_props, while m_working
 * holds the working copies, refreshed as properties load. OnCreate builds the panels and name
 * tables once, and ReleaseAll takes the panels away again. Event handlers may call back into the
 * control or release it, so release is put off while m_busyDepth is above zero.
 */
#include "chartcontrol/control/plotvane_ctrl.h"

#include <QWidget>

#include "chartcontrol/control/control_window.h"
#include "chartcontrol/control/member_bindings.h"
#include "chartcontrol/typelib/name_tables.h"
#include "chartcontrol/typelib/plotvane_identity.h"
#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/dates/julian_date.h"

namespace plotvane {

namespace automation = platform::automation;
namespace eventid = typelib::eventid;

namespace {

// Atomic, so controls made or destroyed on different threads still count correctly. It is raised
// at the end of the constructor and lowered at the end of the destructor body.
std::atomic<int> s_liveControls{0};

// Runs a container call so that nothing thrown inside leaves through it.
template <typename Body>
automation::HResult guarded(Body&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return automation::kOutOfMemory;
  } catch (...) {
    return automation::kUnexpected;
  }
}

}  // namespace

CPlotvaneCtrl::CPlotvaneCtrl() {
  // The inherited parts reach the interaction state and the surface through these pointers into
  // the object itself. They stay valid because the control can be neither copied nor assigned.
  m_interactionState = &m_interaction;
  m_surface = this;
  ++s_liveControls;
}

CPlotvaneCtrl::~CPlotvaneCtrl() {
  // The window goes first, so that no message reaches a control being torn down;
  // then everything the control owns, then its members in reverse order.
  delete m_window.data();
  // Nothing walks the panels any more at this point, so the deferral count is dropped before the
  // panels are released. FreeRetired then follows ReleaseAll because ReleaseAll hands its panels
  // to RetirePanel, which may keep them for later.
  m_deferDepth = 0;
  ReleaseAll(true);
  FreeRetired();
  --s_liveControls;
}

int CPlotvaneCtrl::LiveCount() { return s_liveControls.load(); }

// ---------------------------------------------------------------------------
// The object as its container sees it

automation::HResult CPlotvaneCtrl::idOfName(std::string_view name, automation::DispId* id) {
  return PlotvaneDispatchTable().idOfName(name, id);
}

// The result is held in a local and not in a member, because the control may be deleted as this
// function returns. If a handler releases the control during the call, release sees m_busyDepth at
// 1 and only sets m_releasePending; keepAlive's destructor then brings the depth to 0 and deletes
// the control. In a nested invoke the depth goes from 2 to 1, so the deletion waits for the outer
// call.
automation::HResult CPlotvaneCtrl::invoke(automation::DispId id, automation::InvokeKind kind,
                                          std::span<const Variant> args, Variant* result,
                                          automation::ExceptionInfo* exception) {
  const KeepAlive keepAlive(*this);
  const automation::HResult hr =
      PlotvaneDispatchTable().invoke(*this, id, kind, args, result, exception);
  // This has to stay inside keepAlive's scope: the control still exists here even when a handler
  // has asked for its release.
  KeepWindowInOrder();
  return hr;
}

// Deletes the control at once when no call is under way, otherwise leaves the deletion to the
// outermost KeepAlive. The control must therefore have been made with new, and a caller must not
// touch it afterwards.
void CPlotvaneCtrl::release() {
  if (m_busyDepth > 0) {
    m_releasePending = true;
    return;
  }
  delete this;
}

automation::HResult CPlotvaneCtrl::initNew() {
  return guarded([&] {
    OnResetState();
    // Cleared after the reset, so a mark set along the way does not survive. The field is written
    // directly, which leaves the site without a notice; SetModifiedFlag would send one.
    m_modified = false;
    return automation::kOk;
  });
}

// Properties go through the same DoPropExchange that saves them, so names and defaults cannot
// drift apart between the two directions. An exception on the way skips the clearing of m_modified
// and comes back as an error code.
automation::HResult CPlotvaneCtrl::load(const automation::PropertyBag& bag) {
  return guarded([&] {
    exchangeProperties(automation::PropertyExchange::loading(bag));
    m_modified = false;
    return automation::kOk;
  });
}

automation::HResult CPlotvaneCtrl::save(automation::PropertyBag& bag, bool clearDirty) {
  return guarded([&] {
    // Emptied first, so that no entry from an earlier save stays beside the new ones.
    bag.clear();
    exchangeProperties(automation::PropertyExchange::saving(bag));
    // Reached only when the exchange has thrown nothing, so a failed save leaves the control
    // marked as modified. Without clearDirty, as for a copy, the mark stays too.
    if (clearDirty) SetModifiedFlag(false);
    return automation::kOk;
  });
}

// Takes the exchange by value because the callers pass temporaries, while DoPropExchange needs an
// object it can refer to and change. Failures travel as exceptions, not through the result.
automation::HResult CPlotvaneCtrl::exchangeProperties(automation::PropertyExchange exchange) {
  DoPropExchange(exchange);
  return automation::kOk;
}

automation::HResult CPlotvaneCtrl::createWindow(QWidget* parent) {
  return guarded([&] {
    // A repeated call succeeds and keeps the existing window. After destroyWindow the pointer is
    // null again, so a new window is made, but OnCreate then returns early and the panels and
    // their series are kept.
    if (m_window) return automation::kOk;
    // Stored before OnCreate runs, because OnCreate reads the plot size from it.
    m_window = new ControlWindow(*this, parent);
    return OnCreate() == -1 ? automation::kFail : automation::kOk;
  });
}

QWidget* CPlotvaneCtrl::window() const { return m_window.data(); }

// Deletes the window only; the control and its chart data live on. The QPointer turns null by
// itself when the widget dies, so a second call deletes null, which does nothing.
void CPlotvaneCtrl::destroyWindow() { delete m_window.data(); }

automation::HResult CPlotvaneCtrl::advise(automation::Dispatch* sink, std::uint32_t* cookie) {
  return guarded([&] { return m_events.advise(sink, cookie); });
}

automation::HResult CPlotvaneCtrl::unadvise(std::uint32_t cookie) {
  return guarded([&] { return m_events.unadvise(cookie); });
}

// ---------------------------------------------------------------------------
// Lifecycle

int CPlotvaneCtrl::OnCreate() {
  // Keeps a second window from wiping the panels and from adding the display names again.
  if (m_created) return 0;

  m_panels.clear();
  // All kPanelCount panels exist from the start, since members reach them by index.
  m_panels.reserve(kPanelCount);
  for (int i = 0; i < kPanelCount; ++i) {
    m_panels.push_back(std::make_unique<ChartPanel>());
    m_panels.back()->Attach(this);
  }
  // Lookups by series name are remembered per panel layout, so a change to the panel list has to
  // be announced.
  NoteSeriesLayoutChange();

  SetCreationDefaults();
  m_barColors.clear();
  m_priceStyleParams.assign(kPriceStyleParamCount, 0.0);
  // A plain pointer into m_panels, which is why ReleaseAll sets it to null before it gives the
  // panels away.
  m_interaction.SetDragPanel(m_panels.front().get());

  m_infoBox = std::make_unique<InfoBox>();
  m_infoBox->Attach(this);

  if (m_window) {
    m_plotWidth = m_window->width();
    // The plot is 20 pixels lower than the window: a height of 400 gives 380. Without a window
    // both sizes keep their values.
    m_plotHeight = m_window->height() - 20;
  }

  BuildNameTables();
  // Set last, so that an exception above leaves the control not yet created.
  m_created = 1;
  return 0;
}

// Writes the property members and the working copies separately, since setting one does not change
// the other. Only the fields named here are touched: ScaleType becomes 2 whatever it held before,
// while a colour such as ChartBackColor keeps its value.
void CPlotvaneCtrl::SetCreationDefaults() {
  m_props.barInterval = 60;
  m_props.barStartTime = 0.0;
  m_working.barStartTime = 0.0;
  m_props.maxDisplayRecords = 0;
  m_props.mousePointer = 0;
  m_props.crossHairs = false;
  m_props.scaleAlignment = 2;
  m_props.scaleType = 2;
  m_working.scalePrecision = 2;
  m_props.yScaleMinTick = 0.25;
  m_working.yScaleMinTick = 0.25;
  m_props.textAreaFontSize = 88;
  m_working.textAreaFontSize = 88;
  m_props.textAreaFontName = "Arial";
  m_working.textAreaFontName = "Arial";
  m_props.version = kVersionBanner;
  m_working.version = kVersionBanner;
  m_props.darvasStopPercent = 0.01;
  m_props.barWidth = 1;
  m_working.priceStyle = 0;
  m_working.realTimeXLabels = false;
  m_working.showRecordsForXLabels = false;
  m_working.horizontalSeparators = false;
  m_working.displayTitles = false;
  m_working.useLineSeriesUpDownColors = false;
  m_working.useVolumeUpDownColors = false;
  m_working.threeDStyle = false;
  m_props.darvasBoxes = false;
  m_working.titleBorderStyle = 0;
  m_working.horizontalSeparatorColor = 0xFFFFFF;
  m_working.yGrid = true;
  m_working.xGrid = false;
  m_working.displayInfoText = true;
  m_working.candleUpOutlineColor = -1;
  m_working.candleDownOutlineColor = -1;
}

// Serves loading, saving and resetting alike: the exchange object decides whether a member is read
// or written, and the last argument is its default. Saving takes its values from m_props alone, so
// a change made only in m_working is not persisted. A new persisted member that has a working copy
// needs the copy under `loading` as well.
void CPlotvaneCtrl::DoPropExchange(automation::PropertyExchange& px) {
  px.exchangeVersion(kPropertyVersionMajor, kPropertyVersionMinor);
  const bool loading = px.isLoading();
  PropertyMembers& p = m_props;

  px.exchangeColor("HorizontalSeparatorColor", p.horizontalSeparatorColor, 0xFFFFFF);
  px.exchangeColor("ValuePanelColor", p.valuePanelColor, 0xD7F5FA);
  px.exchangeColor("ChartBackColor", p.chartBackColor, 0);
  px.exchangeColor("ChartForeColor", p.chartForeColor, 0xFFFFFF);
  px.exchangeColor("GridColor", p.gridColor, 0x464646);
  px.exchangeColor("UpColor", p.upColor, 0);
  px.exchangeColor("DownColor", p.downColor, 0);
  px.exchangeColor("LineColor", p.lineColor, 0xFF0000);
  px.exchangeColor("ValueViewGradientTop", p.valueViewGradientTop, 0);
  // The working copy follows its property only on loading; a save must not disturb what the chart
  // is using.
  if (loading) m_working.valueViewGradientTop = p.valueViewGradientTop;
  px.exchangeColor("ValueViewGradientBottom", p.valueViewGradientBottom, 0);
  if (loading) m_working.valueViewGradientBottom = p.valueViewGradientBottom;
  px.exchangeColor("BackGradientTop", p.backGradientTop, 0);
  if (loading) m_working.backGradientTop = p.backGradientTop;
  px.exchangeColor("BackGradientBottom", p.backGradientBottom, 0);
  if (loading) m_working.backGradientBottom = p.backGradientBottom;
  px.exchangeColor("CandleUpOutlineColor", p.candleUpOutlineColor, 0);
  px.exchangeColor("CandleDownOutlineColor", p.candleDownOutlineColor, 0);
  if (loading) {
    m_working.candleUpOutlineColor = p.candleUpOutlineColor;
    m_working.candleDownOutlineColor = p.candleDownOutlineColor;
  }
  px.exchangeColor("ValuePanelColor", p.valuePanelColor, 0xD7F5FA);
  px.exchangeLong("ScaleAlignment", p.scaleAlignment, 2);
  px.exchangeLong("ScaleType", p.scaleType, 2);
  px.exchangeLong("ScalePrecision", p.scalePrecision, 2);
  px.exchangeLong("PriceStyle", p.priceStyle, 0);
  // The notify flags are 32-bit integers in m_props but booleans in the bag, so they go through
  // this helper, which stores 1 or 0 on loading.
  ExchangeNotifyFlag(px, "RealTimeXLabels", p.realTimeXLabels, false);
  if (loading) m_working.realTimeXLabels = p.realTimeXLabels;
  ExchangeNotifyFlag(px, "ShowRecordsForXLabels", p.showRecordsForXLabels, false);
  if (loading) m_working.showRecordsForXLabels = p.showRecordsForXLabels;
  // The single-precision 0.01 widened to double.
  px.exchangeDouble("DarvasStopPercent", p.darvasStopPercent, static_cast<double>(0.01f));
  ExchangeNotifyFlag(px, "HorizontalSeparators", p.horizontalSeparators, false);
  if (loading) m_working.horizontalSeparators = p.horizontalSeparators;
  // A loaded border setting takes effect as its setter gives it: a border height of
  // 15 when set.
  ExchangeNotifyFlag(px, "DisplayTitleBorder", p.displayTitleBorder, false);
  if (loading) m_working.titleBorderStyle = p.displayTitleBorder ? 15 : 0;
  ExchangeNotifyFlag(px, "ShowYGrid", p.yGrid, true);
  if (loading) m_working.yGrid = p.yGrid;
  ExchangeNotifyFlag(px, "ShowXGrid", p.xGrid, false);
  if (loading) m_working.xGrid = p.xGrid;
}

void CPlotvaneCtrl::OnResetState() {
  exchangeProperties(automation::PropertyExchange::resetting());
  RedrawChart();
}

// With false, only the drawings go, and the panels and series stay in place. With true, m_panels
// is empty afterwards, so code that indexes it must check for panels first.
void CPlotvaneCtrl::ReleaseAll(bool everything) {
  if (everything) m_infoBox.reset();
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    if (everything) panel->ReleaseSeries();
    panel->ReleaseDrawings();
  }
  if (everything) {
    m_interaction.SetDragPanel(nullptr);
    std::vector<std::unique_ptr<ChartPanel>> panels;
    // The panels are moved to a local list before any is retired, so code that looks at m_panels
    // meanwhile finds it empty and not half filled with null pointers.
    panels.swap(m_panels);
    NoteSeriesLayoutChange();
    for (std::unique_ptr<ChartPanel>& panel : panels) RetirePanel(std::move(panel));
  }
}

// Appends without clearing, so it must run once per object: a second run would list each name
// twice.
void CPlotvaneCtrl::BuildNameTables() {
  for (const std::string_view name : IndicatorDisplayNames()) m_indicatorNames.emplace_back(name);
  for (const std::string_view name : PriceStyleDisplayNames()) m_priceStyleNames.emplace_back(name);
}

// ---------------------------------------------------------------------------
// Services

void CPlotvaneCtrl::SetModifiedFlag(bool modified) {
  // The control's own flag is set in any case, because isDirty answers from it; the site is told
  // only when there is one.
  m_modified = modified;
  if (m_site != nullptr) m_site->setModifiedFlag(modified);
}

bool CPlotvaneCtrl::AmbientUserMode() const {
  return m_site == nullptr || m_site->ambientUserMode();
}

const platform::TextLocale& CPlotvaneCtrl::TextLocaleInUse() const {
  return m_site != nullptr ? m_site->ambientTextLocale() : platform::currentTextLocale();
}

// The flags combine, and their effects run in this fixed order however they were put together. A
// tail of 19 is 1 + 2 + 16: Changed is set, the chart is updated without the length check, and the
// control is marked modified.
void CPlotvaneCtrl::ApplyMemberTail(std::uint32_t tail) {
  if (tail & kTailChanged) Changed = 1;
  if (tail & kTailUpdate) UpdateChart(true);
  if (tail & kTailRedraw) RedrawChart();
  if (tail & kTailForcePaint) ForcePaint();
  if (tail & kTailModified) SetModifiedFlag(true);
}

// ---------------------------------------------------------------------------
// Events

void CPlotvaneCtrl::FireEvent(automation::DispId event, std::span<const Variant> args) {
  m_events.fire(event, args);
}

namespace {

// Turns typed arguments into the variants of an event. The argument types choose the variant
// types, so callers must pass exactly the widths the event declares. The array lives only until
// FireEvent returns, and an event without arguments sends an empty span.
template <typename... Args>
void fire(CPlotvaneCtrl& control, automation::DispId event, Args&&... args) {
  const std::array<platform::automation::Variant, sizeof...(Args)> values{
      platform::automation::Variant(std::forward<Args>(args))...};
  control.FireEvent(event, values);
}

}  // namespace

void CPlotvaneCtrl::FireSelectSeries(std::string_view name) {
  fire(*this, eventid::SelectSeries, name);
}
void CPlotvaneCtrl::FireDeleteSeries(std::string_view name) {
  fire(*this, eventid::DeleteSeries, name);
}
void CPlotvaneCtrl::FireMouseMove(std::int32_t x, std::int32_t y, std::int32_t record) {
  fire(*this, eventid::MouseMove, x, y, record);
}
void CPlotvaneCtrl::FirePaint(std::int32_t panel) { fire(*this, eventid::Paint, panel); }
void CPlotvaneCtrl::FireScroll() { fire(*this, eventid::Scroll); }
void CPlotvaneCtrl::FireItemRightClick(std::int32_t objectType, std::string_view name) {
  // The braces make the coordinates 32-bit values and refuse a narrowing conversion at compile
  // time.
  fire(*this, eventid::ItemRightClick, objectType, name, std::int32_t{m_interaction.mouseX},
       std::int32_t{m_interaction.mouseY});
  // Noted only once the event has gone out, so handlers run before the interaction learns of the
  // click.
  m_interaction.NoteItemRightClick();
}
void CPlotvaneCtrl::FireItemLeftClick(std::int32_t objectType, std::string_view name) {
  fire(*this, eventid::ItemLeftClick, objectType, name, std::int32_t{m_interaction.mouseX},
       std::int32_t{m_interaction.mouseY});
}
void CPlotvaneCtrl::FireItemDoubleClick(std::int32_t objectType, std::string_view name) {
  fire(*this, eventid::ItemDoubleClick, objectType, name, std::int32_t{m_interaction.mouseX},
       std::int32_t{m_interaction.mouseY});
}
void CPlotvaneCtrl::FireItemMouseMove(std::int32_t objectType, std::string_view name) {
  fire(*this, eventid::ItemMouseMove, objectType, name, std::int32_t{m_interaction.mouseX},
       std::int32_t{m_interaction.mouseY});
}
void CPlotvaneCtrl::FireShowInfoPanel() { fire(*this, eventid::ShowInfoPanel); }
void CPlotvaneCtrl::FireZoom() { fire(*this, eventid::Zoom); }
void CPlotvaneCtrl::FireOnLButtonDown() { fire(*this, eventid::OnLButtonDown); }
void CPlotvaneCtrl::FireOnLButtonUp() { fire(*this, eventid::OnLButtonUp); }
void CPlotvaneCtrl::FireShowDialog() { fire(*this, eventid::ShowDialog); }
void CPlotvaneCtrl::FireHideDialog() { fire(*this, eventid::HideDialog); }
void CPlotvaneCtrl::FireEnumIndicator(std::string_view name, std::int32_t id) {
  fire(*this, eventid::EnumIndicator, name, id);
}
void CPlotvaneCtrl::FireEnumPriceStyle(std::string_view name, std::int32_t id) {
  fire(*this, eventid::EnumPriceStyle, name, id);
}
void CPlotvaneCtrl::FireClick() { fire(*this, eventid::Click); }
void CPlotvaneCtrl::FireOnRButtonDown() { fire(*this, eventid::OnRButtonDown); }
void CPlotvaneCtrl::FireOnRButtonUp() { fire(*this, eventid::OnRButtonUp); }
// The values stay 16 bits wide all the way, so the variants are made from 16-bit integers and not
// from plain ints.
void CPlotvaneCtrl::FireOnChar(std::int16_t character, std::int16_t repeatCount,
                               std::int16_t flags) {
  fire(*this, eventid::OnChar, character, repeatCount, flags);
}
void CPlotvaneCtrl::FireOnKeyUp(std::int16_t character, std::int16_t repeatCount,
                                std::int16_t flags) {
  fire(*this, eventid::OnKeyUp, character, repeatCount, flags);
}
void CPlotvaneCtrl::FireEnumSeries(std::string_view name, std::int32_t panel,
                                   std::int32_t seriesType) {
  fire(*this, eventid::EnumSeries, name, panel, seriesType);
}
void CPlotvaneCtrl::FireDialogCancel() { fire(*this, eventid::DialogCancel); }
void CPlotvaneCtrl::FireSeriesMoved(std::string_view name, std::int32_t fromPanel,
                                    std::int32_t toPanel) {
  fire(*this, eventid::SeriesMoved, name, fromPanel, toPanel);
}
void CPlotvaneCtrl::FireDoubleClick() { fire(*this, eventid::DoubleClick); }
void CPlotvaneCtrl::FireUserDrawingComplete(std::int32_t studyType, std::string_view name) {
  fire(*this, eventid::UserDrawingComplete, studyType, name);
}

// ---------------------------------------------------------------------------
// Members

void CPlotvaneCtrl::AboutBox() {
  // The host never asks for an about box; the member answers without showing one.
}

double CPlotvaneCtrl::ToJulianDate(std::int32_t year, std::int32_t month, std::int32_t day,
                                   std::int32_t hour, std::int32_t minute,
                                   std::int32_t second) const {
  // The qualification matters: the unqualified name would find this member and not the platform
  // function.
  return platform::ToJulianDate(year, month, day, hour, minute, second);
}

std::string CPlotvaneCtrl::FromJulianDate(double julianDate) const {
  return platform::FormatJulianDate(julianDate, TextLocaleInUse());
}

// The identifier sent with a name is its position in m_indicatorNames, counted from 0: three names
// go out with 0, 1 and 2. Before OnCreate has filled the table, no event fires.
void CPlotvaneCtrl::EnumIndicators() {
  // By position: a handler may call back into the control while the names go out.
  for (std::size_t i = 0; i < m_indicatorNames.size(); ++i) {
    FireEnumIndicator(m_indicatorNames[i], static_cast<std::int32_t>(i));
  }
}

// Walks by position for the same reason as EnumIndicators, and the position again serves as the
// identifier, so the order of the name table is part of what containers see.
void CPlotvaneCtrl::EnumPriceStyles() {
  for (std::size_t i = 0; i < m_priceStyleNames.size(); ++i) {
    FireEnumPriceStyle(m_priceStyleNames[i], static_cast<std::int32_t>(i));
  }
}

}  // namespace plotvane
