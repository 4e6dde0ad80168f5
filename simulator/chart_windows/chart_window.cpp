/*
 * Builds and runs one of the four chart windows, wrapping an automation chart control in
 * translated menus and a toolbar. Menus and toolbar come into being with the window, but the
 * control is created on load, so calls that need the control fail until then. Loading fills a set
 * of start values, applies them to the control and spreads the panels over the height; later
 * resizes spread them again. State shared by the windows lives in chartWindows(), where flags say
 * whether a chart's studies and drawings may be written back. The functions at the end hand the
 * loaded windows to code that works on several charts.
 */
#include "simulator/chart_windows/chart_window.h"

#include <QActionGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/automation/control_object.h"
#include "platform/files/file_util.h"
#include "simulator/chart_windows/chart_toolbar_icons.h"
#include "simulator/charts/chart_appearance.h"
#include "simulator/charts/chart_templates.h"
#include "simulator/charts/value_scale_fitting.h"
#include "simulator/files/error_guard.h"
#include "simulator/files/error_report.h"
#include "simulator/files/language_table.h"
#include "simulator/files/market_data_file.h"
#include "simulator/forms/frm_support.h"
#include "simulator/forms/window_layout.h"
#include "simulator/replay/rewind_ff.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/date_helpers.h"
#include "simulator/shared/program.h"
#include "simulator/shared/session_state.h"

namespace kesto {

namespace automation = platform::automation;
namespace dispid = plotvane::typelib::dispid;
namespace typelib = plotvane::typelib;
using automation::Variant;

namespace {

// The window's size when it loads, in twips.
constexpr int kWindowWidth = 9000;
constexpr int kWindowHeight = 6000;
// The toolbar's placeholder that carries the two number boxes.
constexpr int kPlaceholderTwips = 1200;

constexpr std::int32_t kMaxPanelHeight = 130;
// The control keeps this many pixels below its panels for the date axis.
constexpr std::int32_t kDateAxisHeight = 20;
// A lower panel lower than this is squeezed: it keeps its title row and a few
// rows of its figure below it.
constexpr std::int32_t kLeastPanelHeight = 24;

// One row of a menu table. The name becomes the action's object name and its key in m_items, so it
// has to be unique within a window. The caption stands until ApplyLanguageTexts runs.
struct MenuItemText {
  const char* name;
  int text;  // 0: a fixed caption
  const char* caption;
};

// A study's index goes into the action name, so index 17 of the top studies becomes
// "SubMenuTopStudies(17)". The indexes have gaps, and a row's place in the table is not its index.
struct StudyItem {
  int index;
  const char* caption;
};

constexpr MenuItemText kChartItems[] = {
    {"mnuPrintChart", 152, "Print"},
    {"mnuSaveChartBitmap", 154, "Save Bitmap"},
    {"mnuCrossHair", 114, "Enable Cross Hair Mouse Pointer"},
    {"mnuZoomIn", 116, "Zoom In"},
    {"mnuZoomOut", 118, "Zoom Out"},
    {"mnuScrollLeft", 120, "Scroll Left"},
    {"mnuScrollRight", 122, "Scroll Right"},
    {"mnuCompressHorizontal", 124, "Compress Horizontal"},
    {"mnuExpandHorizontal", 126, "Expand Horizontal"},
    {"mnuCompressVertical", 128, "Compress Vertical"},
    {"mnuExpandVertical", 130, "Expand Vertical"},
};

// The order of rows matters as well as the index: buildMenus hands out text numbers by position,
// from 158 in steps of two, so the 18 rows end at 192, just below the next menu's title at 194. A
// row added or moved here shifts the texts of the rows after it.
constexpr StudyItem kTopStudies[] = {
    {0, "Simple Moving Average"},
    {1, "Exponential Moving Average"},
    {2, "Time Series Moving Average"},
    {3, "Triangular Moving Average"},
    {4, "Variable Moving Average"},
    {5, "VIDYA Moving Average"},
    {6, "Wells Wilder Smoothing"},
    {7, "Weighted Moving Average"},
    {17, "Parabolic SAR"},
    {35, "Weighted Close"},
    {40, "Median Price"},
    {42, "Bollinger Bands"},
    {43, "Fractal Chaos Bands"},
    {44, "High/Low Bands"},
    {45, "Moving Average Envelope"},
    {60, "Prime Number Bands"},
    {101, "Darvas Boxes"},
    {103, "Daily SMA Calculator"},
};

// Text numbers run by position from 196. The 35th row, index 59, gets 264, and the last two rows
// get none because 266 is already the title of the volume menu.
constexpr StudyItem kBottomStudies[] = {
    {8, "Williams %R"},
    {9, "Williams Accumulation Distribution"},
    {11, "Vertical Horizontal Filter"},
    {12, "Ultimate Oscillator"},
    {13, "True Range"},
    {14, "TRIX"},
    {15, "Rainbow Oscillator"},
    {16, "Price Oscillator"},
    {18, "Momentum Oscillator"},
    {19, "MACD-1"},
    {21, "Directional Movement System (DMX) ADX DI+ DI-"},
    {22, "Detrended Price Oscillator"},
    {23, "Chande Momentum Oscillator"},
    {24, "Chaikin Volatility"},
    {25, "Aroon"},
    {26, "Aroon Oscillator"},
    {27, "Linear Regression R-Squared"},
    {28, "Linear Regression Forecast"},
    {29, "Linear Regression Slope"},
    {30, "Linear Regression Intercept"},
    {32, "Performance Index"},
    {33, "Commodity Channel Index"},
    {37, "Typical Price"},
    {38, "Standard Deviation"},
    {39, "Price ROC"},
    {41, "High Minus Low"},
    {46, "Swing Index"},
    {47, "Accumulative Swing Index"},
    {48, "Comparative RSI"},
    {49, "Mass Index"},
    {54, "Relative Strength Index"},
    {56, "Stochastic Oscillator"},
    {57, "Stochastic Momentum Index"},
    {58, "Fractal Chaos Oscillator"},
    {59, "Prime Number Oscillator"},
    {61, "Historical Volatility"},
    {62, "MACD"},
};
// Bottom Studies items after these keep their own captions in every language.
constexpr int kBottomStudiesWithTexts = 35;

// The ten rows take texts 268 to 286 by position; 288 is the title of the next menu.
constexpr StudyItem kVolumeStudies[] = {
    {10, "Volume Oscillator"},     {20, "Ease Of Movement"},  {31, "Price Volume Trend"},
    {34, "Chaikin Money Flow"},    {36, "Volume ROC"},        {50, "Money Flow Index"},
    {51, "Negative Volume Index"}, {52, "On Balance Volume"}, {53, "Positive Volume Index"},
    {55, "Trade Volume Index"},
};

constexpr MenuItemText kLineStudyItems[] = {
    {"mnuGannFan", 290, "Gann Fan"},
    {"mnuSpeedLines", 292, "Speed Lines"},
    {"mnuFibonacciArcs", 294, "Fibonacci Arcs"},
    {"mnuFibonacciFans", 296, "Fibonacci Fans"},
    {"mnuFibonacciRetracements2pt", 0, "Fibonacci Retracements (2 point)"},
    {"mnuFibonacciRetracements3pt", 0, "Fibonacci Retracements/Extensions (3 point)"},
    {"mnuFibonacciTimeZones", 300, "Fibonacci Time Zones"},
    {"mnuTironeLevels", 302, "Tirone Levels"},
    {"mnuQuadrantLines", 304, "Quadrant Lines"},
    {"mnuRaffRegression", 306, "Raff Regression"},
    {"mnuErrorChannels", 308, "Error Channels"},
};

constexpr MenuItemText kDrawItems[] = {
    {"mnuTrendLine", 102, "Draw Trend Line"},
    {"mnuHorizontalLline", 104, "Draw Horizontal Line"},
    {"mnuText", 106, "Add Text"},
    {"mnuAddMarker", 108, "Add Marker"},
    {"mnuDrawRectangle", 110, "Draw Rectangle"},
    {"mnuDrawCircleEllipse", 112, "Draw Circle/Ellipse"},
};

// Indexed by menu item minus one, so item 9, the style checked at the start, is "Candle Stick".
constexpr const char* kPriceStyleCaptions[] = {
    "Point And Figure",  "Renko",         "Kagi",     "Three Line Break", "Equivolume",
    "Equivolume Shadow", "Candle Volume", "OHLC Bar", "Candle Stick"};

// Toolbar buttons 1 to 9, 11, 12, 14, 15, 17 and 18 and their tool tips.
struct ButtonText {
  int index;
  int text;
  const char* tip;
};
// The numbers left out matter: buildToolbar turns 10, 13 and 19 into separators and 16 into the
// number boxes. The text numbers are those of the matching Draw and Chart menu items, so a button
// and its menu item share one translation.
constexpr ButtonText kCommonButtons[] = {
    {1, 102, "Draw Trend Line"},
    {2, 104, "Draw Horizontal Line"},
    {3, 106, "Add Text"},
    {4, 108, "Add Marker"},
    {5, 110, "Draw Rectangle"},
    {6, 112, "Draw Circle/Ellipse"},
    {7, 114, "Enable Cross Hair Mouse Pointer"},
    {8, 116, "Zoom In"},
    {9, 118, "Zoom Out"},
    {11, 120, "Scroll Left"},
    {12, 122, "Scroll Right"},
    {14, 124, "Compress Horizontal"},
    {15, 126, "Expand Horizontal"},
    {17, 128, "Compress Vertical"},
    {18, 130, "Expand Vertical"},
};

// Gives the caption a button carries before the language texts are applied. A text number newly
// used in kPrintSave needs a case here too, or its button starts with an empty caption.
const char* defaultTip(int text) {
  switch (text) {
    case 132: return "Move Chart Up";
    case 134: return "Move Chart Down";
    case 136: return "Print Chart image";
    case 138: return "Save Chart Bitmap";
    case 354: return "Save Chart image";
    case 356: return "Print Chart";
    case 358: return "Save Chart";
    default: return "";
  }
}

// The Print and Save tool tips of each chart.
struct PrintSaveTexts {
  int print;
  int save;
};
// Indexed by chart number minus one: chart 3 prints with text 356 and saves with 358, while chart
// 4 pairs 356 with 138.
constexpr PrintSaveTexts kPrintSave[kChartCount] = {{136, 138}, {136, 354}, {356, 358}, {356, 138}};

// Location codes handed to the error report, indexed by chart number minus one. For chart 1,
// OnLoad also appends the step reached, so a failure in step 17 is reported as "9208917".
constexpr const char* kLoadLocations[kChartCount] = {"92089", "92011", "92084", "92023"};
constexpr const char* kArrangeLocations[kChartCount] = {"92776", "92743", "92755", "92789"};
constexpr const char* kPriceStyleLocations[kChartCount] = {"9171", "9172", "9173", "9174"};
constexpr const char* kColorsLocation = "916";
constexpr const char* kScaleAndGridLocation = "918";
constexpr const char* kVolumeItemsLocation = "915";

// Turns a chart number into an array index and rejects anything outside 1 to 4, so the per-chart
// tables in this code can be indexed without a further check. Chart 4 gives index 3.
std::size_t chartIndex(int number) {
  if (number < 1 || number > kChartCount) {
    throw std::out_of_range("There are charts 1 to 4, not " + std::to_string(number));
  }
  return static_cast<std::size_t>(number - 1);
}

// Builds the names of array-like menu items, for example "mnuBarStyle(9)". MenuItem looks items up
// by exactly this spelling, so the two must stay alike.
QString indexedName(const char* array, int index) {
  return QString("%1(%2)").arg(array).arg(index);
}

// A number as the two toolbar boxes show it: a leading blank in the place of the sign.
QString boxNumber(std::int32_t value) {
  return value < 0 ? QString::number(value) : " " + QString::number(value);
}

std::int32_t roundHalfEven(double value) {
  return static_cast<std::int32_t>(std::nearbyint(value));
}

}  // namespace

// Gathers what SetUpChartControl needs into plain values, without touching a window or control.
// The bar interval lookup goes through chartIndex, so a number outside 1 to 4 throws. BarStartTime
// is filled for chart 4 alone and is sent to the control for that chart alone.
ChartLoadValues ChartLoadValuesOf(int number, const SetupRecord& setup,
                                  const InstrumentSpec& instrument,
                                  const platform::CalendarDate& sessionStartDate) {
  ChartLoadValues values;
  values.Number = number;
  values.Symbol = instrument.Symbol;
  values.HasVolume = instrument.HasVolume;
  values.Decimals = instrument.Decimals;
  values.PriceStep = instrument.PriceStep;
  values.BarInterval = setup.ChartBarInterval.at(chartIndex(number));
  values.RecordsShown = kDefaultRecordsShown;
  if (number == 4) {
    values.BarStartTime = ToJulianDateParts(AutomationDate(sessionStartDate),
                                            setup.SessionStartHour, setup.SessionStartMinute);
  }
  return values;
}

// Brings a new control to its starting look. The caller's step counter is raised before each group
// of calls, so when one throws, the caller still knows how far the set-up came. Keep the numbers
// in place when adding calls, since they end up in chart 1's error location.
void SetUpChartControl(ChartControl& chart, const ChartLoadValues& values, const SetupRecord& setup,
                       int checkedPriceStyle, const std::function<void()>& arrangePanels,
                       int& step) {
  const std::string& symbol = values.Symbol;
  step = 6;
  chart.put(dispid::ValuePanelColor, Variant(BgrColor(200, 200, 200)));
  step = 7;
  // Old series go before the new symbol is set and its series are added, so the control starts
  // from an empty chart.
  chart.call(dispid::RemoveAllSeries);
  step = 8;
  chart.put(dispid::Symbol, Variant(symbol));
  step = 9;
  chart.putBool(dispid::UseLineSeriesUpDownColors, false);
  step = 10;
  // The panel number the control returns is passed to all four price series, which puts them in
  // one panel. Series are named by symbol and suffix, so symbol "ABC" gives "ABC.open" to
  // "ABC.close", and later calls address them by those names.
  const Variant pricePanel = chart.call(dispid::AddChartPanel);
  for (const char* field : {".open", ".high", ".low", ".close"}) {
    chart.call(dispid::AddSeries, {Variant(symbol + field),
                                   Variant(std::int32_t{typelib::stCandleChart}), pricePanel});
  }
  chart.put(dispid::SeriesColor, {Variant(symbol + ".close"), Variant(BgrColor(0, 255, 0))});
  step = 11;
  // Without volume there is neither a second panel nor a volume series, and no panels are arranged
  // here: ArrangePanels has nothing to do with fewer than two. An empty callback is accepted and
  // skipped.
  if (values.HasVolume) {
    const Variant volumePanel = chart.call(dispid::AddChartPanel);
    const std::string volume = symbol + ".volume";
    chart.call(dispid::AddSeries,
               {Variant(volume), Variant(std::int32_t{typelib::stVolumeChart}), volumePanel});
    chart.put(dispid::SeriesColor, {Variant(volume), Variant(BgrColor(0, 0, 255))});
    chart.put(dispid::SeriesWeight, {Variant(volume), Variant(std::int32_t{3})});
    if (arrangePanels) arrangePanels();
  }
  step = 13;
  // The other charts leave this property alone, because their load values hold no start time.
  if (values.Number == 4) chart.put(dispid::BarStartTime, Variant(values.BarStartTime));
  step = 14;
  chart.put(dispid::BarInterval, Variant(values.BarInterval));
  step = 15;
  chart.put(dispid::MaxDisplayRecords, Variant(values.RecordsShown));
  step = 16;
  chart.putBool(dispid::ThreeDStyle, true);
  chart.put(dispid::UpColor, Variant(BgrColor(0, 255, 0)));
  chart.put(dispid::DownColor, Variant(BgrColor(255, 0, 0)));
  chart.putBool(dispid::DisplayTitles, true);
  chart.putBool(dispid::HorizontalSeparators, true);
  chart.put(dispid::ScalePrecision, Variant(values.Decimals));
  chart.put(dispid::YScaleMinTick, Variant(values.PriceStep));
  step = 17;
  ApplyChartColors(chart, setup, symbol);
  ApplyPriceStyle(chart, setup, checkedPriceStyle);
  ApplyScaleAndGrid(chart, setup);
  step = 18;
  chart.putBool(dispid::DarvasBoxes, false);
  step = 19;
  chart.call(dispid::Update);
}

// Gives every panel below the price panel the same height h and leaves the rest to the price
// panel. At 420 pixels the plot is 400: two panels give the lower one 130, three give 67 each and
// four give 89 each. Heights are rounded to whole pixels before use.
void ArrangePanels(ChartControl& chart, double heightPixels) {
  const std::int32_t n = chart.get(dispid::PanelCount).longValue();
  // A lone price panel needs no dividing.
  if (n < 2) return;
  // The panels share the height above the date axis.
  const double q = heightPixels - kDateAxisHeight;
  const std::int32_t plot = roundHalfEven(q);
  // Fewer pixels than panels cannot give each one a row. This also stops on a zero or negative
  // plot height, as when the window has not been laid out yet.
  if (plot < n) return;
  // The lower panels together get two thirds of the plot, shared equally. With a plot of 400 that
  // is 267 pixels, so four panels, three of them lower, get 89 each.
  std::int32_t h = roundHalfEven(static_cast<double>(roundHalfEven(q * 2.0 / 3.0)) / (n - 1));
  if (h > kMaxPanelHeight) h = kMaxPanelHeight;
  // With a single lower panel the share is held to a third of the plot, and with two to a sixth
  // each, so the price panel keeps about two thirds. A plot of 300 with two panels first gives
  // 200, is cut to 130 and ends at 100.
  if (n == 2 && plot / 3.0 <= h) h = roundHalfEven(plot / 3.0);
  if (n == 3 && plot / 6.0 <= h) h = roundHalfEven(plot / 6.0);
  // Two thirds of the height leave too little to each of many lower panels:
  // they take the room for a usable height from the price panel, as long as it
  // keeps at least as much as each of them. When not even that fits, every
  // panel gets an equal share, the price panel the pixels left over: each
  // keeps its title while a share holds a title row (12 pixels of the chart
  // font), and a window too low for that many rows shows the figures without
  // the titles until it grows.
  if (h < kLeastPanelHeight) h = std::max(h, std::min(kLeastPanelHeight, plot / n));
  // Panel 0 is the price panel, so the loop sets the top edges of panels 1 and up. The count is
  // read again on every pass because Update may have changed it.
  for (std::int32_t g = 1; g <= n - 1; ++g) {
    // An update drops the panels left empty: none is placed past the last one left.
    const std::int32_t shown = chart.get(dispid::PanelCount).longValue();
    if (g >= shown) break;
    // Tops are measured up from the bottom of the plot. With a plot of 400, h at 67 and three
    // panels, panel 1 starts at 266 and panel 2 at 333. Using the fresh count keeps the last panel
    // ending at the plot's bottom even after others were dropped.
    chart.put(dispid::PanelY1, {Variant(g), Variant(plot - h * (shown - g))});
    chart.call(dispid::Update);
  }
}

// Chart 4 shows a fixed text where the others show their bar interval, so the interval passed for
// chart 4 is ignored.
std::string ChartCaption(int number, std::int32_t barInterval,
                         const std::string& instrumentCaption) {
  std::string caption = "Chart " + std::to_string(number) + " - ";
  if (number == 4) {
    caption += Lexo_RTString(424);
  } else {
    caption += boxNumber(barInterval).toStdString() + Lexo_RTString(422);
  }
  return caption + " - " + instrumentCaption;
}

// Builds the menus and toolbar but not the control, which loadWindow creates. The wrappers that
// Control and Calls return do not exist until then.
ChartWindow::ChartWindow(int number, std::filesystem::path registryPath)
    : ChildWindow("frm_chart" + std::to_string(number), QString("Chart %1").arg(number),
                  kWindowWidth, kWindowHeight,
                  // Chart 1 cannot be minimized; every chart can be maximized.
                  number == 1 ? TitleBarButtons::Maximize : TitleBarButtons::MinimizeMaximize),
      m_number(number),
      m_registryPath(std::move(registryPath)),
      m_plotvane1(Content()) {
  // Called for its check alone: a number outside 1 to 4 throws here, before any per-chart table is
  // read.
  chartIndex(number);
  // The services are looked up when the control asks for them, not while the window is being
  // built.
  m_plotvane1.setServices([] { return &appServices(); });
  auto* layout = new QVBoxLayout(Content());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The menus wrap onto a second row on a window too narrow for their titles.
  m_menuBar = new WrappingMenuBar(Content());
  m_menuBar->setObjectName("MenuBars");
  layout->setMenuBar(m_menuBar);
  // So do the toolbar's buttons, Print and Save Bitmap last among them.
  m_toolbar1 = new WrappingToolBar(Content(), QSize(kToolbarPictureSize, kToolbarPictureSize));
  m_toolbar1->setObjectName("Toolbar1Rows");
  layout->addWidget(m_toolbar1);
  m_plotvane1.area()->setObjectName("Plotvane1");
  layout->addWidget(m_plotvane1.area(), 1);
  // Every resize of the area, whatever caused it, arranges the lower panels anew.
  m_plotvane1.area()->installEventFilter(this);
  buildMenus();
  buildToolbar();
  connectCommands();
  // The control answers a request for its series through this event. The names land in one list
  // shared by the chart windows, which ClearChartValues then works from.
  m_events.on(typelib::eventid::EnumSeries, [](std::span<const Variant> args) {
    CollectEnumeratedSeries(chartWindows().EnumeratedSeries, args);
  });
  // Set last, so that eventFilter ignores resizes of the area that arrive while the constructor is
  // still running.
  m_filteredArea = m_plotvane1.area();
}

// The order matters. The watched pointers are cleared and the filters removed first, so no resize
// reaches a half-destroyed window. Then the two wrappers go, since they were built on the
// control's dispatch, and the control itself is closed last.
ChartWindow::~ChartWindow() {
  m_filteredArea = nullptr;
  if (m_controlWindow != nullptr) m_controlWindow->removeEventFilter(this);
  m_controlWindow = nullptr;
  m_plotvane1.area()->removeEventFilter(this);
  m_calls.reset();
  m_control.reset();
  m_plotvane1.close();
}

// Registers the action twice: in m_items for lookup by name, and in m_texts when it has a text
// number, so that ApplyLanguageTexts can change its caption. With text 0 the caption given here
// stays in every language.
QAction* ChartWindow::addItem(QMenu* menu, const QString& name, const QString& caption, int text) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  m_items[name.toStdString()] = action;
  if (text > 0) m_texts.push_back({text, [action](const QString& t) { action->setText(t); }});
  return action;
}

// Creates the menus in the order they appear on the bar, along with two context menus that are not
// on it. Study items draw consecutive text numbers in steps of two, so the tables and the starting
// numbers here belong together.
void ChartWindow::buildMenus() {
  const auto addMenu = [this](QMenu* menu, const char* name, int text, const char* caption) {
    menu->setTitle(caption);
    menu->setObjectName(name);
    m_items[name] = menu->menuAction();
    m_texts.push_back({text, [menu](const QString& t) { menu->setTitle(t); }});
    return menu;
  };

  m_mnuDelSeries = new QMenu(this);
  m_mnuDelSeries->setObjectName("mnuDelSeries");
  addItem(m_mnuDelSeries, "mnuDeleteSeries", "Delete Series", 144);
  m_mnuDelObject = new QMenu(this);
  m_mnuDelObject->setObjectName("mnuDelObject");
  addItem(m_mnuDelObject, "mnuDeleteObject", "&Delete Object", 146);

  QMenu* chart = addMenu(m_menuBar->AddMenu(), "mnuChart", 150, "&Chart");
  for (const MenuItemText& item : kChartItems) addItem(chart, item.name, item.caption, item.text);

  QMenu* top = addMenu(m_menuBar->AddMenu(), "mnuTopStudies", 156, "&Top Studies");
  int text = 158;
  for (const StudyItem& item : kTopStudies) {
    addItem(top, indexedName("SubMenuTopStudies", item.index), item.caption, text);
    text += 2;
  }

  QMenu* bottom = addMenu(m_menuBar->AddMenu(), "mnuBottomStudies", 194, "&Bottom Studies");
  text = 196;
  int position = 0;
  for (const StudyItem& item : kBottomStudies) {
    // Rows past the 35th get text 0 and do not advance the counter.
    const bool translated = position++ < kBottomStudiesWithTexts;
    QAction* action = addItem(bottom, indexedName("SubMenuBotStudies", item.index), item.caption,
                              translated ? text : 0);
    if (translated) text += 2;
    // The hidden item still exists in m_items and still uses up text 214, so the items after it
    // keep their own numbers.
    if (item.index == 19) action->setVisible(false);
  }

  m_volumeStudies = addMenu(m_menuBar->AddMenu(), "mnuVolumeStudies", 266, "&Volume Studies");
  text = 268;
  for (const StudyItem& item : kVolumeStudies) {
    addItem(m_volumeStudies, indexedName("SubMenuVolStudies", item.index), item.caption, text);
    text += 2;
  }

  QMenu* lines = addMenu(m_menuBar->AddMenu(), "mnuLineStudies", 288, "&Line Studies");
  for (const MenuItemText& item : kLineStudyItems)
    addItem(lines, item.name, item.caption, item.text);

  QMenu* draw = addMenu(m_menuBar->AddMenu(), "mnuDraw", 310, "&Draw");
  for (const MenuItemText& item : kDrawItems) addItem(draw, item.name, item.caption, item.text);

  QMenu* styles = addMenu(m_menuBar->AddMenu(), "mnuChartType", 312, "P&rice Styles");
  // The exclusive group unchecks the previous style when another is checked, which lets
  // CheckedPriceStyle stop at the first checked item.
  auto* group = new QActionGroup(styles);
  group->setExclusive(true);
  for (int item = 1; item <= 9; ++item) {
    QAction* action = addItem(styles, indexedName("mnuBarStyle", item),
                              kPriceStyleCaptions[item - 1], 314 + 2 * (item - 1));
    action->setCheckable(true);
    group->addAction(action);
  }
  // A style must be checked before the window loads, because SetUpChartControl is given the result
  // of CheckedPriceStyle.
  MenuItem("mnuBarStyle(9)")->setChecked(true);

  // A disabled item of ten blanks, which keeps the note after it apart from the menu titles.
  QAction* itema = m_menuBar->AddNote(QString(10, ' '));
  itema->setObjectName("itema");
  itema->setEnabled(false);
  m_items["itema"] = itema;
  QAction* itemb =
      m_menuBar->AddNote("Click on any non-chart window for File/Settings/Trading menu");
  itemb->setObjectName("itemb");
  m_items["itemb"] = itemb;
  m_texts.push_back({332, [itemb](const QString& t) { itemb->setText(t); }});
}

// First decides which numbers are buttons, then walks from 1 to the last. A number with no entry
// in the map becomes a separator, so the gaps in the tables define the layout: 10, 13, 19 and,
// outside chart 4, 22.
void ChartWindow::buildToolbar() {
  std::map<int, std::pair<int, const char*>> tips;
  for (const ButtonText& button : kCommonButtons) tips[button.index] = {button.text, button.tip};
  const PrintSaveTexts printSave = kPrintSave[chartIndex(m_number)];
  int last = 24;
  // Chart 4 has no buttons to move the chart, so Print and Save take 20 and 21 and the toolbar
  // ends there. Elsewhere those two numbers move the chart, and Print and Save are 23 and 24.
  if (m_number == 4) {
    tips[20] = {printSave.print, defaultTip(printSave.print)};
    tips[21] = {printSave.save, defaultTip(printSave.save)};
    last = 21;
  } else {
    tips[20] = {132, defaultTip(132)};
    tips[21] = {134, defaultTip(134)};
    tips[23] = {printSave.print, defaultTip(printSave.print)};
    tips[24] = {printSave.save, defaultTip(printSave.save)};
  }

  for (int index = 1; index <= last; ++index) {
    QAction* button = nullptr;
    if (index == 16) {
      auto* holder = new QWidget(m_toolbar1->FirstRow());
      auto* boxes = new QHBoxLayout(holder);
      boxes->setContentsMargins(2, 0, 2, 0);
      const auto makeBox = [holder, boxes](const char* name) {
        auto* box = new QLineEdit(holder);
        box->setObjectName(name);
        box->setReadOnly(true);
        box->setFrame(false);
        box->setFocusPolicy(Qt::NoFocus);
        box->setStyleSheet("color: grey; background: transparent;");
        boxes->addWidget(box);
        return box;
      };
      m_horizontalRecords = makeBox("HorizontalRecords");
      m_ticksPerDiv = makeBox("TicksPerDiv");
      holder->setFixedWidth(TwipsToPixels(kPlaceholderTwips));
      button = m_toolbar1->AddWidget(holder);
      m_texts.push_back({140, [this](const QString& t) { m_horizontalRecords->setToolTip(t); }});
      m_texts.push_back({142, [this](const QString& t) { m_ticksPerDiv->setToolTip(t); }});
      m_horizontalRecords->setToolTip("No. of records displayed on screen");
      m_ticksPerDiv->setToolTip("No of ticks per vertical division");
      // Chart 1 shows just the record count, chart 4 just the ticks per division, and charts 2 and
      // 3 show both. Both boxes exist on every chart, so showNumbers can fill them without asking
      // which chart it is.
      m_horizontalRecords->setVisible(m_number != 4);
      m_ticksPerDiv->setVisible(m_number != 1);
    } else if (const auto tip = tips.find(index); tip != tips.end()) {
      // Every button with a tool tip has a picture; its text names the command
      // in its tool tip.
      const QString caption = QString::fromLatin1(tip->second.second);
      button = m_toolbar1->AddButton(caption);
      if (const auto picture = ToolbarButtonPicture(index, m_number)) {
        button->setIcon(ToolbarIcon(*picture));
      }
      button->setToolTip(caption);
      // The text doubles as the button's caption and its tool tip, so a language change has to set
      // both.
      m_texts.push_back({tip->second.first, [button](const QString& t) {
                           button->setText(t);
                           button->setToolTip(t);
                         }});
    } else {
      button = m_toolbar1->AddSeparator();
    }
    const QString name = QString("Toolbar1_Button%1").arg(index);
    button->setObjectName(name);
    m_items[name.toStdString()] = button;
  }
}

// Returns null for an unknown name. Callers that use the result unchecked rely on buildMenus
// having created the item.
QAction* ChartWindow::MenuItem(std::string_view name) const {
  const auto found = m_items.find(name);
  return found == m_items.end() ? nullptr : found->second;
}

// Gives the item number from 1 to 9, or kNoPriceStyleChecked when none is checked, which can
// happen after a template with a style outside the menu was loaded.
int ChartWindow::CheckedPriceStyle() const {
  for (int item = 1; item <= 9; ++item) {
    if (MenuItem("mnuBarStyle(" + std::to_string(item) + ")")->isChecked()) return item;
  }
  return kNoPriceStyleChecked;
}

// The gate for all access to the control: before loading it throws a logic_error that names the
// chart.
automation::Dispatch& ChartWindow::Plotvane1() {
  if (!IsLoaded())
    throw std::logic_error("Chart window " + std::to_string(m_number) + " is not loaded");
  return m_plotvane1.dispatch();
}

// Calls Plotvane1 for its check alone, so an unloaded window throws instead of following an empty
// m_control. Calls does the same for m_calls.
ChartControl& ChartWindow::Control() {
  Plotvane1();
  return *m_control;
}

ChartCalls& ChartWindow::Calls() {
  Plotvane1();
  return *m_calls;
}

void ChartWindow::reported(std::string_view location, const std::function<void()>& body) {
  WithErrorLocation(location, body);
}

// Can run again at any time, since each entry merely sets a caption or tool tip on an existing
// item.
void ChartWindow::ApplyLanguageTexts() {
  for (const TextItem& item : m_texts) ApplyText(item.text, item.apply);
}

// Reports a failed load and ends it here, so the exception does not reach the caller. The end of
// the program is caught first and passed on, so that it is not reported as a load error. The step
// variable lives outside the try block so the handler can still read it.
void ChartWindow::OnLoad() {
  int step = 0;
  try {
    loadWindow(step);
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (const std::exception& error) {
    const std::size_t index = chartIndex(m_number);
    std::string location = kLoadLocations[index];
    if (m_number == 1) location += std::to_string(step);
    ReportUnexpectedError(error.what(), location);
  }
}

// Does the load in numbered steps, counted in the caller's variable. The shared state is reset
// before the control exists, and the control must exist before its events, wrappers and set-up.
void ChartWindow::loadWindow(int& step) {
  step = 1;
  ApplyLanguageTexts();
  step = 2;
  ChildWindow::OnLoad();
  // Step 3, the Trading Setup dialog, is modal and always unloaded when it closes.
  step = 4;
  ChartState& state = State();
  state.RecordsShown = kDefaultRecordsShown;
  // A new window has read no drawings yet, nor met a damaged studies file.
  state.DrawingsLoaded = false;
  state.StudiesFileHeld = false;
  m_horizontalLineCount = 0;
  m_objectKeys.Clear();
  m_clickedItem = {};
  step = 5;
  const Program& prog = program();
  state.TicksPerDivision = prog.Setup.ChartTicksPerDiv.at(chartIndex(m_number));
  std::string detail;
  const automation::HResult hr =
      m_plotvane1.create(typelib::kProgId, m_registryPath, nullptr, &detail);
  if (automation::failed(hr)) {
    throw automation::AutomationError(hr, "The chart control cannot be created: " + detail);
  }
  m_plotvane1.advise(m_events);
  // The control's own window is watched as well as the area around it, because the two can change
  // size at different moments. It may be null, and then the area's resizes alone arrange the
  // panels.
  m_controlWindow = m_plotvane1.control()->window();
  if (m_controlWindow != nullptr) m_controlWindow->installEventFilter(this);
  m_control = std::make_unique<ChartControl>(m_plotvane1.dispatch());
  m_calls = std::make_unique<DispatchChartCalls>(m_plotvane1.dispatch());
  showNumbers();
  const ChartLoadValues values =
      ChartLoadValuesOf(m_number, prog.Setup, prog.Instrument, prog.Startup.SessionStartDate);
  // The wrappers have to exist by now: the callback leads to the member ArrangePanels, which uses
  // m_control.
  SetUpChartControl(
      *m_control, values, prog.Setup, CheckedPriceStyle(), [this] { ArrangePanels(); }, step);
  DisableVolumeItems();
}

void ChartWindow::showNumbers() {
  const ChartState& state = State();
  m_horizontalRecords->setText(boxNumber(state.RecordsShown));
  m_ticksPerDiv->setText(boxNumber(state.TicksPerDivision));
}

// Watches two objects. A resize of the area arranges the panels at once; a resize of the control's
// window arranges them after the pending events. Neither event is consumed: both go on to the base
// class.
bool ChartWindow::eventFilter(QObject* watched, QEvent* event) {
  if (m_filteredArea != nullptr && watched == m_filteredArea && event->type() == QEvent::Resize &&
      IsLoaded()) {
    ArrangePanels();
  }
  // The control may take its new size after the area (a window being maximised or
  // restored shows its content again only afterwards), and then scales the panels
  // it had: they are arranged again once it has its size.
  if (m_controlWindow != nullptr && watched == m_controlWindow && event->type() == QEvent::Resize &&
      !m_arrangeQueued) {
    // The flag folds a burst of resizes into one arrangement. It is cleared before arranging, so a
    // resize caused by the arrangement itself can queue another.
    m_arrangeQueued = true;
    // With this window as the context object, Qt drops the call if the window is destroyed first.
    // If it was merely unloaded, ArrangePanels returns early.
    QTimer::singleShot(0, this, [this] {
      m_arrangeQueued = false;
      ArrangePanels();
    });
  }
  return ChildWindow::eventFilter(watched, event);
}

// Does nothing on an unloaded window, unlike Control, which throws. Resize events may come at a
// moment when there is no control to arrange.
void ChartWindow::ArrangePanels() {
  if (!IsLoaded()) return;
  reported(kArrangeLocations[chartIndex(m_number)],
           [this] { kesto::ArrangePanels(*m_control, m_plotvane1.area()->height()); });
}

// The zoom flag is shared by the chart windows, so clearing it here clears it for all of them. The
// record limit is set again after the control has reset its zoom.
void ChartWindow::ResetChartZoom() {
  chartWindows().ZoomActive = false;
  Control().call(dispid::ResetZoom);
  ShowRecordsShown();
}

// Limits the control to the number of records in this chart's state, moves the view to the newest
// ones and then fits the value scale to what is visible.
void ChartWindow::ShowRecordsShown() {
  ChartControl& chart = Control();
  const std::int32_t shown = State().RecordsShown;
  chart.put(dispid::MaxDisplayRecords, Variant(shown));
  // The control keeps to the records shown only as the next tick comes in; a
  // paused chart shows the newest of them at once, as that tick would.
  const std::int32_t first = chart.get(dispid::FirstVisibleRecord).longValue();
  const std::int32_t end = chart.get(dispid::LastVisibleRecord).longValue();
  // The visible count is last minus first plus one. With records 1 to 250 visible and 100 wanted,
  // 250 exceeds 100 and the first becomes 151, leaving 151 to 250. The 64-bit sum cannot overflow
  // at the limits of a 32-bit record number, and a limit of zero or less leaves the view alone.
  if (shown > 0 && std::int64_t{end} - (std::int64_t{first} - 1) > shown) {
    chart.put(dispid::FirstVisibleRecord, Variant(end - shown + 1));
  }
  chart.call(dispid::Update);
  FitValueScale();
}

// For an instrument without volume, greys out the volume studies and the three price styles drawn
// from volume. It does not enable anything again, so it suits a freshly built window.
void ChartWindow::DisableVolumeItems() {
  reported(kVolumeItemsLocation, [this] {
    if (program().Instrument.HasVolume) return;
    for (QAction* action : m_volumeStudies->actions()) action->setEnabled(false);
    for (int item : {kEquivolumeItem, kEquivolumeShadowItem, kCandleVolumeItem}) {
      if (QAction* action = MenuItem("mnuBarStyle(" + std::to_string(item) + ")")) {
        action->setEnabled(false);
      }
    }
  });
}

void ChartWindow::ApplyChartColors() {
  reported(kColorsLocation, [this] {
    kesto::ApplyChartColors(Control(), program().Setup, program().Instrument.Symbol);
  });
}

void ChartWindow::ApplyPriceStyle() {
  reported(kPriceStyleLocations[chartIndex(m_number)],
           [this] { kesto::ApplyPriceStyle(Control(), program().Setup, CheckedPriceStyle()); });
}

void ChartWindow::ApplyScaleAndGrid() {
  reported(kScaleAndGridLocation, [this] { kesto::ApplyScaleAndGrid(Control(), program().Setup); });
}

// Chart 4 is centred on the price with a set number of ticks per division; the others are fitted
// using the bounds kept in their state.
void ChartWindow::FitValueScale() {
  if (m_number == 4) {
    CentrePriceScale();
  } else {
    FitPriceScale();
  }
}

void ChartWindow::FitPriceScale() {
  kesto::FitPriceScale(Control(), program().Instrument.Symbol, State().Bounds);
}

void ChartWindow::CentrePriceScale() {
  const InstrumentSpec& instrument = program().Instrument;
  kesto::CentrePriceScale(Control(), instrument.Symbol, State().TicksPerDivision,
                          instrument.TickNumerator, instrument.TickDenominator);
}

void ChartWindow::MoveChartUpDown(const std::string& direction) {
  kesto::MoveChartUpDown(Control(), direction, program().Instrument.Symbol, State());
}

// Relies on the shared list that the EnumSeries event fills.
void ChartWindow::ClearChartValues() {
  kesto::ClearChartValues(Control(), chartWindows().EnumeratedSeries);
}

// Loads the studies file of this chart, if there is one. On damage it tries to move the file
// aside; if that fails, StudiesFileHeld stops StudyChartsOf from offering the chart, so the file
// is not overwritten. Without a list to add to, the error goes on to the caller; with one, the
// damage is noted there and the call returns normally.
void ChartWindow::LoadChartTemplate(std::vector<DamagedChartFile>* damaged) {
  const std::filesystem::path file =
      GeneralTemplatePath(appServices().programFolder(), program().Instrument, m_number);
  ChartState& state = State();
  state.StudiesFileHeld = false;
  // A missing file is normal and changes nothing on the chart. Drawings already loaded stay marked
  // as loaded, since the flag is cleared after this check.
  if (!platform::fileExists(file)) return;
  ChartControl& chart = Control();
  state.DrawingsLoaded = false;
  // Whatever the template brought before a failure is arranged all the same.
  try {
    kesto::LoadChartTemplate(chart, file);
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
    ChartTemplateLoaded();
    const std::optional<std::filesystem::path> kept = KeepDamagedFile(file);
    state.StudiesFileHeld = !kept;
    if (damaged == nullptr) throw;
    // An empty second path means the file could not be renamed; TellDamagedChartFiles words its
    // message by that.
    damaged->push_back({file, kept.value_or(std::filesystem::path())});
    return;
  }
  ChartTemplateLoaded();
}

// Loads the drawings and marks the chart as ready for writing them. The mark is off while the file
// is being read, and stays off if a damaged file could not be moved aside, because writing would
// then replace drawings that are still in it.
void ChartWindow::LoadChartObjectTemplate(std::vector<DamagedChartFile>* damaged) {
  ChartControl& chart = Control();
  ChartState& state = State();
  state.DrawingsLoaded = false;
  const std::filesystem::path file =
      ObjectTemplatePath(appServices().programFolder(), program().Instrument.Symbol, m_number);
  try {
    kesto::LoadChartObjectTemplate(chart, file);
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
    // What the file gave before the damage is on the chart, and what the trader
    // draws from now on joins it; with the file out of the way, both are
    // written in its place like any drawings.
    const std::optional<std::filesystem::path> kept = KeepDamagedFile(file);
    state.DrawingsLoaded = kept.has_value();
    if (damaged == nullptr) throw;
    damaged->push_back({file, kept.value_or(std::filesystem::path())});
    return;
  }
  state.DrawingsLoaded = true;
}

// Tries both files even when the first one fails, then throws the first error. If both fail, the
// second error is dropped. The studies go first, since loading them clears the mark that the
// drawings set.
void ChartWindow::LoadChartTemplates(std::vector<DamagedChartFile>* damaged) {
  std::exception_ptr failure;
  for (const auto load : {&ChartWindow::LoadChartTemplate, &ChartWindow::LoadChartObjectTemplate}) {
    try {
      (this->*load)(damaged);
    } catch (const platform::ProgramEnded&) {
      throw;
    } catch (const std::exception&) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

// Brings the window in line with the control after a template: new panels are arranged and the
// Price Styles menu shows the style the control now has. If that style matches none of the nine
// items, all of them end up unchecked.
void ChartWindow::ChartTemplateLoaded() {
  ArrangePanels();
  PassOverErrors([this] {
    const int item = PriceStyleItemOf(Control());
    for (int other = 1; other <= 9; ++other) {
      MenuItem("mnuBarStyle(" + std::to_string(other) + ")")->setChecked(other == item);
    }
  });
}

// Works from the path alone and does not need the control, so it can be called on a window that is
// not loaded.
void ChartWindow::DeleteChartTemplate() {
  kesto::DeleteChartTemplate(
      GeneralTemplatePath(appServices().programFolder(), program().Instrument, m_number));
}

void ChartWindow::ClearAllSeries() { Control().call(dispid::ClearAllSeries); }

void ChartWindow::ClearDrawings() { Control().call(dispid::ClearDrawings); }

void ChartWindow::SetRealTimeXLabels(bool on) { Control().putBool(dispid::RealTimeXLabels, on); }

void ChartWindow::SetCaption(const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
}

// Makes one entry of two lines per file: its full path, then, indented, either the name it was
// kept under or a note that it could not be renamed.
void TellDamagedChartFiles(platform::Services& services,
                           const std::vector<DamagedChartFile>& files) {
  std::vector<std::string> lines;
  for (const DamagedChartFile& damaged : files) {
    const std::string where =
        damaged.keptAs.empty()
            ? Lexo_RTString(kTextNotRenamed)
            : FillFileName(Lexo_RTString(kTextKeptAs), damaged.keptAs.filename().string());
    lines.push_back(damaged.file.string() + "\r\n    " + where);
  }
  TellTemplateFiles(services, kTextChartFilesNotRead, lines);
}

// A window that is missing or not loaded leaves a null in its place, so positions still match
// chart numbers. The pointers lead to objects owned by the windows and end with them.
ChartSet ChartSetOf(const ChartWindows& windows) {
  std::array<ChartCalls*, kChartCount> calls{};
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (windows[i] != nullptr && windows[i]->IsLoaded()) calls[i] = &windows[i]->Calls();
  }
  return ChartSet(calls[0], calls[1], calls[2], calls[3]);
}

// Keeps just the charts whose studies may be written. A chart whose damaged studies file is still
// in place becomes null, as if its window were not loaded.
ChartControls StudyChartsOf(const ChartWindows& windows) {
  ChartControls controls = ChartControlsOf(windows);
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (controls[i] != nullptr && chartWindows().Charts[i].StudiesFileHeld) controls[i] = nullptr;
  }
  return controls;
}

// The counterpart for drawings, with the test reversed: a chart is dropped unless its drawings
// have been read, so the default after loading a window is to leave it out.
ChartControls DrawingChartsOf(const ChartWindows& windows) {
  ChartControls controls = ChartControlsOf(windows);
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (controls[i] != nullptr && !chartWindows().Charts[i].DrawingsLoaded) controls[i] = nullptr;
  }
  return controls;
}

// Connects the replay code to the windows. The controls are those loaded at the time of this call,
// whereas the callbacks look the window up each time they run, so the controls need setting again
// when a window is loaded or closed.
void UseChartWindows(RewindCharts& charts, const ChartWindows& windows) {
  charts.controls = ChartControlsOf(windows);
  // The list is copied into the lambda, so the callbacks do not depend on the caller's list
  // staying alive. A number outside 1 to 4 or an unloaded window gives null, which turns the three
  // loading and clearing callbacks into no-ops.
  const auto window = [windows](int number) -> ChartWindow* {
    if (number < 1 || number > kChartCount) return nullptr;
    ChartWindow* found = windows[static_cast<std::size_t>(number - 1)];
    return found != nullptr && found->IsLoaded() ? found : nullptr;
  };
  charts.clearChartValues = [window](int number) {
    if (ChartWindow* chart = window(number)) chart->ClearChartValues();
  };
  // No damage list is passed, so a damaged file comes back to the caller as an exception. The same
  // holds for the drawings.
  charts.loadChartTemplate = [window](int number) {
    if (ChartWindow* chart = window(number)) chart->LoadChartTemplate();
  };
  charts.loadChartObjectTemplate = [window](int number) {
    if (ChartWindow* chart = window(number)) chart->LoadChartObjectTemplate();
  };
  // Answers false for a window that is not loaded, and so does writesStudies, so nothing is
  // written for a chart that is not there.
  charts.drawingsLoaded = [window](int number) {
    return window(number) != nullptr && chartWindows().chart(number).DrawingsLoaded;
  };
  charts.writesStudies = [window](int number) {
    return window(number) != nullptr && !chartWindows().chart(number).StudiesFileHeld;
  };
}

// The IsLoaded test is needed because Control throws on an unloaded window. Element i belongs to
// chart i + 1.
ChartControls ChartControlsOf(const ChartWindows& windows) {
  ChartControls controls{};
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (windows[i] != nullptr && windows[i]->IsLoaded()) controls[i] = &windows[i]->Control();
  }
  return controls;
}

}  // namespace kesto
