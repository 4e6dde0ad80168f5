// The chart window's commands: the Chart, Draw, Line Studies and Price Styles
// menus and the toolbar, the three study menus, the two popups and the chart
// control's events that the window handles.
#include <QActionGroup>
#include <QMenu>
#include <cstdlib>
#include <exception>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "simulator/chart_windows/chart_window.h"
#include "simulator/chart_windows/daily_sma.h"
#include "simulator/files/error_guard.h"
#include "simulator/files/language_table.h"
#include "simulator/files/setup_file.h"
#include "simulator/forms/frm_support.h"
#include "simulator/replay/session_control.h"
#include "simulator/seams/shell_hooks.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/program.h"

namespace kesto {

namespace automation = platform::automation;
namespace dispid = plotvane::typelib::dispid;
namespace eventid = plotvane::typelib::eventid;
namespace typelib = plotvane::typelib;
using automation::Variant;

namespace {

// Numbers of texts in the language table; the commands look them up through Lexo_RTString when a
// prompt or message is shown.
constexpr int kTextHorizontalLinePrompt = 342;
constexpr int kTextDarvasPrompt = 344;
constexpr int kTextDarvasTitle = 346;
constexpr int kTextNoFreePanel = 1448;
constexpr int kTextLinePriceNotANumber = 1496;

// Locations handed to WithErrorLocation by the commands that report their errors. The commands run
// through quietly have none, because their failures are not shown.
constexpr const char* kHorizontalLineLocation = "901";
constexpr const char* kZoomInLocation = "872";
constexpr const char* kPriceStyleChoiceLocation = "898";
constexpr const char* kBottomStudiesLocation = "905";
constexpr const char* kVolumeStudiesLocation = "912";

// A fixed text rather than a language table entry; Plotvane1_ItemMouseMove puts it into the
// session's BlinkText.
constexpr const char* kPressPauseHint = "Press 'Pause' Before Delete/Move/Resize";
// Blue sits in the highest of the three bytes, so 0xFFFF00 would give cyan instead of yellow.
constexpr std::int32_t kStudyColor = 0x00FFFF;  // yellow: red 255, green 255, blue 0
// The one control error addStudy answers by trying another number; other errors end its search at
// once.
constexpr std::int32_t kKeyNotUnique = 1355;

// Ties a Draw menu item to the study type that drawLineStudy passes on to the control.
struct LineStudyItem {
  const char* name;
  std::int32_t studyType;
};
// The types are the control's own numbers and skip 2, so they can't be replaced by the position in
// the table. Toolbar buttons 5 and 6 pass 1 and 0 directly and have to stay in step with the
// rectangle and ellipse entries.
constexpr LineStudyItem kLineStudies[] = {
    {"mnuDrawCircleEllipse", 0},
    {"mnuDrawRectangle", 1},
    {"mnuSpeedLines", 3},
    {"mnuGannFan", 4},
    {"mnuFibonacciArcs", 5},
    {"mnuFibonacciFans", 6},
    {"mnuFibonacciRetracements3pt", 7},
    {"mnuFibonacciRetracements2pt", 8},
    {"mnuFibonacciTimeZones", 9},
    {"mnuTironeLevels", 10},
    {"mnuQuadrantLines", 11},
    {"mnuRaffRegression", 12},
    {"mnuErrorChannels", 13},
};

// The index of a control-array item's name ("SubMenuBotStudies(25)": 25), or -1
// when the name is not one of `array`.
int arrayIndex(const std::string& name, std::string_view array) {
  // The three extra characters are the two brackets and at least one digit. "SubMenuBotStudies"
  // has 17 characters, so a matching name has 20 or more.
  if (name.size() < array.size() + 3 || name.compare(0, array.size(), array) != 0 ||
      name[array.size()] != '(' || name.back() != ')') {
    return -1;
  }
  // Reading starts just behind the opening bracket and stops at the closing one: "25)" gives 25.
  // Brackets without a leading number give 0, which callers take as a valid index.
  return std::atoi(name.c_str() + array.size() + 1);
}

// The replay's hooks, as the control panel serves them; none without one.
const ReplayHooks& sessionHooks() {
  // Static, so that the reference returned stays valid after the call when no hooks are set or the
  // hook function answers null.
  static const ReplayHooks none;
  const ReplayHooks* hooks =
      shellHooks().SessionReplayHooks ? shellHooks().SessionReplayHooks() : nullptr;
  return hooks != nullptr ? *hooks : none;
}

// Tests IsPaused alone, so PauseSession is also called when no replay is playing. An error of
// PauseSession goes on to the caller; the event handlers wrap this call in quietly, pauseFirst
// does not.
void pauseUnlessPaused() {
  Program& prog = program();
  if (!prog.Session.IsPaused) PauseSession(prog, sessionHooks());
}

// Compares the whole error code, which tells a duplicate key apart from a study the control
// refuses for another reason.
bool isKeyTaken(const automation::AutomationError& error) {
  return error.scode() == automation::controlError(kKeyNotUnique);
}

// Runs a command whose failures are passed over; the program's own end passes.
template <class Body>
void quietly(Body&& body) {
  PassOverErrors(std::forward<Body>(body));
}

}  // namespace

// Needs the menus and toolbar built first, since it looks actions up by name and walks m_items. It
// must run once per window: a second run would connect the actions again, and one click would then
// start its command twice.
void ChartWindow::connectCommands() {
  // Connects a named item to a member function without arguments. MenuItem gives null for an
  // unknown name, and Qt then makes no connection, so a name that differs from its key in m_items
  // leaves the item without effect.
  const auto on = [this](const char* name, auto command) {
    QObject::connect(MenuItem(name), &QAction::triggered, this,
                     [this, command] { (this->*command)(); });
  };
  on("mnuPrintChart", &ChartWindow::printChart);
  on("mnuSaveChartBitmap", &ChartWindow::saveChartBitmap);
  on("mnuCrossHair", &ChartWindow::crossHair);
  on("mnuZoomIn", &ChartWindow::zoomIn);
  on("mnuZoomOut", &ChartWindow::zoomOut);
  QObject::connect(MenuItem("mnuScrollLeft"), &QAction::triggered, this,
                   [this] { scrollBy(true); });
  QObject::connect(MenuItem("mnuScrollRight"), &QAction::triggered, this,
                   [this] { scrollBy(false); });
  on("mnuCompressHorizontal", &ChartWindow::compressHorizontal);
  on("mnuExpandHorizontal", &ChartWindow::expandHorizontal);
  // The new tick count is worked out when the item is clicked, not when it is connected, so
  // repeated clicks go on from the current value.
  QObject::connect(MenuItem("mnuCompressVertical"), &QAction::triggered, this,
                   [this] { changeTicksPerDivision(CompressedTicks(State().TicksPerDivision)); });
  QObject::connect(MenuItem("mnuExpandVertical"), &QAction::triggered, this,
                   [this] { changeTicksPerDivision(ExpandedTicks(State().TicksPerDivision)); });
  on("mnuTrendLine", &ChartWindow::drawTrendLine);
  on("mnuHorizontalLline", &ChartWindow::drawHorizontalLine);
  on("mnuText", &ChartWindow::addText);
  on("mnuAddMarker", &ChartWindow::addMarker);
  // The type is copied into each lambda, so the handler does not depend on the loop variable.
  for (const LineStudyItem& item : kLineStudies) {
    const std::int32_t type = item.studyType;
    QObject::connect(MenuItem(item.name), &QAction::triggered, this,
                     [this, type] { drawLineStudy(type); });
  }
  on("mnuDeleteSeries", &ChartWindow::deleteSeries);
  on("mnuDeleteObject", &ChartWindow::deleteObject);

  // A checkable action flips its check mark before it emits triggered. The handlers therefore see
  // the new state, and topStudy has to flip it back when the command may not act.
  MenuItem("SubMenuTopStudies(101)")->setCheckable(true);
  // Sorts the control-array items by the name in front of the bracket and binds the index into the
  // handler. Names that fit no branch, such as "mnuZoomIn", are passed over here because they were
  // connected above.
  for (const auto& [name, action] : m_items) {
    if (const int top = arrayIndex(name, "SubMenuTopStudies"); top >= 0) {
      QObject::connect(action, &QAction::triggered, this, [this, top] { topStudy(top); });
    } else if (const int bottom = arrayIndex(name, "SubMenuBotStudies"); bottom >= 0) {
      QObject::connect(action, &QAction::triggered, this,
                       [this, bottom] { bottomStudy(bottom, false); });
    } else if (const int volume = arrayIndex(name, "SubMenuVolStudies"); volume >= 0) {
      QObject::connect(action, &QAction::triggered, this,
                       [this, volume] { bottomStudy(volume, true); });
    } else if (const int style = arrayIndex(name, "mnuBarStyle"); style >= 0) {
      QObject::connect(action, &QAction::triggered, this,
                       [this, style] { choosePriceStyle(style); });
    } else if (name.starts_with("Toolbar1_Button")) {
      // The number follows the prefix directly, without brackets: "Toolbar1_Button7" gives 7.
      const int index = std::atoi(name.c_str() + std::string_view("Toolbar1_Button").size());
      QObject::connect(action, &QAction::triggered, this,
                       [this, index] { Toolbar1_ButtonClick(index); });
    }
  }

  // The handlers check the argument count before reading by position, so an event that arrives
  // with too few arguments is dropped instead of read past its end.
  m_events.on(eventid::SelectSeries, [this](std::span<const Variant> args) {
    if (args.size() >= 1) Plotvane1_SelectSeries(args[0].stringValue());
  });
  m_events.on(eventid::ItemRightClick, [this](std::span<const Variant> args) {
    if (args.size() >= 4) {
      Plotvane1_ItemRightClick(args[0].longValue(), args[1].stringValue(), args[2].longValue(),
                               args[3].longValue());
    }
  });
  m_events.on(eventid::ItemLeftClick, [this](std::span<const Variant> args) {
    if (args.size() >= 2) Plotvane1_ItemLeftClick(args[0].longValue(), args[1].stringValue());
  });
  m_events.on(eventid::ItemMouseMove, [this](std::span<const Variant> args) {
    if (args.size() >= 2) Plotvane1_ItemMouseMove(args[0].longValue(), args[1].stringValue());
  });
  // The range the user dragged after Zoom In gets a value scale of its own.
  m_events.on(eventid::Zoom, [this](std::span<const Variant>) {
    // ZoomActive is set by zoomIn before the user drags; a zoom event outside such a zoom leaves
    // the value scale as it is.
    if (chartWindows().ZoomActive) quietly([this] { FitValueScale(); });
  });
}

void ChartWindow::Toolbar1_ButtonClick(int index) {
  // Chart 4 has no up and down buttons, so print and save sit at 20 and 21 there. On charts 1 to 3
  // those two move the chart, and print and save follow at 23 and 24.
  const bool daily = m_number == 4;
  switch (index) {
    case 1: drawTrendLine(); break;
    case 2: drawHorizontalLine(); break;
    case 3: addText(); break;
    case 4: addMarker(); break;
    case 5: drawLineStudy(1); break;
    case 6: drawLineStudy(0); break;
    case 7: crossHair(); break;
    case 8: zoomIn(); break;
    case 9: zoomOut(); break;
    case 11: scrollBy(true); break;
    case 12: scrollBy(false); break;
    case 14: compressHorizontal(); break;
    case 15: expandHorizontal(); break;
    case 17: changeTicksPerDivision(CompressedTicks(State().TicksPerDivision)); break;
    case 18: changeTicksPerDivision(ExpandedTicks(State().TicksPerDivision)); break;
    case 20:
      if (daily) {
        printChart();
      } else {
        quietly([this] { MoveChartUpDown("up"); });
      }
      break;
    case 21:
      if (daily) {
        saveChartBitmap();
      } else {
        quietly([this] { MoveChartUpDown("down"); });
      }
      break;
    case 23:
      if (!daily) printChart();
      break;
    case 24:
      if (!daily) saveChartBitmap();
      break;
    default: break;  // 10, 13, 16, 19 and 22 are gaps and boxes
  }
}

// Pauses first and tests afterwards, so the answer reflects the state after the pause. When
// RequirePause says no, the command may still act if no replay is playing, which keeps the charts
// editable outside a session.
bool ChartWindow::pauseFirst() {
  pauseUnlessPaused();
  Program& prog = program();
  return RequirePause(prog) || !prog.Session.IsPlaying;
}

// Printing does not edit the chart, so it runs without pausing the replay.
void ChartWindow::printChart() {
  quietly([this] { Control().call(dispid::PrintChart); });
}

void ChartWindow::saveChartBitmap() {
  quietly([this] {
    const Program& prog = program();
    platform::SaveFileDialogRequest request;
    request.filter = "Bitmaps|*.bmp";
    request.proposedName = BitmapFileName(prog.Instrument.Symbol, prog.Startup.SessionStartDate);
    const std::optional<std::filesystem::path> path = appServices().saveFileDialog(request);
    // A cancelled dialog gives no path and ends the command without a message.
    if (!path) return;
    // Caught inside quietly, which would otherwise swallow it: a failed save is told to the user,
    // while other errors of this command are passed over.
    try {
      Control().call(dispid::SaveChartBitmap, {Variant(path->string())});
    } catch (const automation::AutomationError& error) {
      // The control writes through a temporary file: nothing half-written is left.
      appServices().messageBox(error.what(), platform::kMbExclamation, "");
    }
  });
}

void ChartWindow::crossHair() {
  // Sets the property to true each time and does not toggle it, so a second click changes nothing.
  quietly([this] { Control().putBool(dispid::CrossHairs, true); });
}

void ChartWindow::zoomIn() {
  if (!pauseFirst()) return;
  WithErrorLocation(kZoomInLocation, [this] {
    // A zoom still in force is ended first, so the new range is chosen on the normal view. The
    // flag is set before the control is called because the Zoom event handler refits the scale
    // only while it is true.
    if (chartWindows().ZoomActive) ResetChartZoom();
    chartWindows().ZoomActive = true;
    Control().call(dispid::ZoomUserDefined);
  });
}

void ChartWindow::zoomOut() {
  quietly([this] { ResetChartZoom(); });
}

void ChartWindow::scrollBy(bool left) {
  if (!pauseFirst()) return;
  quietly([this, left] {
    // The distance follows from the number of records shown, so it is read again at each scroll.
    const Variant records(ScrollAmount(State().RecordsShown));
    Control().call(left ? dispid::ScrollLeft : dispid::ScrollRight, {records});
    // Other bars are in view after the scroll, so the value scale is fitted again.
    FitValueScale();
  });
}

void ChartWindow::compressHorizontal() {
  // Chart 4 keeps its number of records; the menu item and the toolbar button both end here.
  if (m_number == 4) return;
  const std::optional<std::int32_t> records = CompressedRecords(State().RecordsShown);
  // No value means there is no further step in this direction: state, box and chart stay as they
  // are.
  if (!records) return;
  // The zoom ends with the new number of records in force at once. Only a
  // redraw: the ask is not a traded price and is not folded into a bar.
  State().RecordsShown = *records;
  // The box shows the stored number, so it is refreshed after the state has changed. It is outside
  // quietly, so a failing redraw cannot keep it from being updated.
  showNumbers();
  quietly([this] { ResetChartZoom(); });
}

void ChartWindow::expandHorizontal() {
  if (m_number == 4) return;
  const std::optional<std::int32_t> records = ExpandedRecords(State().RecordsShown);
  if (!records) return;
  // Stored before ShowRecordsShown, which takes the number from the state and not as an argument.
  State().RecordsShown = *records;
  showNumbers();
  quietly([this] { ShowRecordsShown(); });
}

void ChartWindow::changeTicksPerDivision(std::int32_t ticks) {
  // Showing and saving are two separate steps, so the new value is still written to the setup file
  // when the control fails to redraw.
  quietly([this, ticks] {
    // Set before the two calls below, which take no argument and work from the stored state.
    State().TicksPerDivision = ticks;
    showNumbers();
    FitValueScale();
  });
  quietly([this, ticks] {
    // The record in memory is the one written: settings changed since the last
    // read are kept.
    SetupRecord& setup = program().Setup;
    // The array counts from 0 and the charts from 1: chart 1 uses entry 0, chart 4 entry 3. The
    // bounds-checked at throws on a wrong number instead of writing beside the array.
    setup.ChartTicksPerDiv.at(static_cast<std::size_t>(m_number - 1)) = ticks;
    WriteSetupFile(setup);
  });
}

// Unlike the trend line, this needs no mouse work on the chart, only a typed price, so it does not
// pause the replay.
void ChartWindow::drawHorizontalLine() {
  platform::InputBoxRequest request;
  request.prompt = Lexo_RTString(kTextHorizontalLinePrompt);
  const std::optional<std::string> answer = appServices().inputBox(request);
  // Cancel and an empty answer draw nothing; a text that is no price is refused.
  if (!answer || IsBlankAnswer(*answer)) return;
  const std::optional<double> price = TypedLinePrice(*answer);
  if (!price) {
    appServices().messageBox(Lexo_RTString(kTextLinePriceNotANumber), platform::kMbExclamation, "");
    return;
  }
  WithErrorLocation(kHorizontalLineLocation, [this, value = *price] {
    while (m_objectKeys.Issued(std::to_string(m_horizontalLineCount))) ++m_horizontalLineCount;
    // The loop above has moved the counter past numbers already issued: with "0" and "1" taken,
    // the line is asked for as "2".
    const std::string key = m_objectKeys.Issue(std::to_string(m_horizontalLineCount));
    // The same price is passed for both ends, which makes the line level.
    Control().call(dispid::DrawTrendLine,
                   {Variant(std::int32_t{0}), Variant(value), Variant(std::int32_t{1}),
                    Variant(value), Variant(kHorizontalLineEnd), Variant(key)});
    // Counted only after the control took the line; when the call throws, the loop above decides
    // at the next attempt which number is still free.
    ++m_horizontalLineCount;
    Control().call(dispid::Update);
  });
}

void ChartWindow::drawTrendLine() {
  if (!pauseFirst()) return;
  quietly([this] {
    // Each trend line starts from the same base name, so the control gets the key that Issue
    // returns, not the literal. Texts and markers work the same way.
    Control().call(dispid::AddUserTrendLine, {Variant(m_objectKeys.Issue("Trend Line"))});
  });
}

void ChartWindow::addText() {
  if (!pauseFirst()) return;
  quietly([this] {
    Control().call(dispid::AddUserDefinedText, {Variant(m_objectKeys.Issue("Text"))});
  });
}

void ChartWindow::addMarker() {
  if (!pauseFirst()) return;
  quietly([this] {
    Control().call(
        dispid::AddUserSymbolObject,
        {Variant(kMarkerSymbolType), Variant(m_objectKeys.Issue("Marker")), Variant("Marker")});
  });
}

void ChartWindow::drawLineStudy(std::int32_t studyType) {
  if (!pauseFirst()) return;
  quietly([this, studyType] {
    // The time of day serves as the base of the key: 45296 seconds give 12, 34 and 56. Two studies
    // drawn within one second share that base, so it still goes through Issue.
    const std::int32_t seconds = appServices().secondsSinceMidnight();
    const std::string key =
        m_objectKeys.Issue(platform::formatTime(seconds / 3600, seconds / 60 % 60, seconds % 60));
    Control().call(dispid::DrawLineStudy, {Variant(studyType), Variant(key)});
  });
}

void ChartWindow::choosePriceStyle(int item) {
  WithErrorLocation(kPriceStyleChoiceLocation, [this, item] {
    // The nine items are cleared first so that exactly one is checked. ApplyPriceStyle takes no
    // argument, so the check mark is what carries the choice to it and has to be set before the
    // call.
    for (int other = 1; other <= 9; ++other) {
      MenuItem("mnuBarStyle(" + std::to_string(other) + ")")->setChecked(false);
    }
    MenuItem("mnuBarStyle(" + std::to_string(item) + ")")->setChecked(true);
    ApplyPriceStyle();
  });
}

// Reads the text the item has now, so a study's key follows the caption in force when it is added.
// An unknown item gives an empty caption.
std::string ChartWindow::studyCaption(const char* menu, int index) const {
  const QAction* action = MenuItem(std::string(menu) + "(" + std::to_string(index) + ")");
  return action != nullptr ? action->text().toStdString() : std::string();
}

// Returns the key the control accepted, which callers need to set the study's colour and weight.
// Example: studies 1, 2 and 3 exist and 1 is deleted. The count is 2, so 3 is tried first and is
// taken; the search then starts at 1, which is free.
std::string ChartWindow::addStudy(int index, const std::string& caption, std::int32_t panel) {
  ChartControl& chart = Control();
  const std::int32_t count =
      chart.call(dispid::GetIndicatorCountByType, {Variant(index)}).longValue();
  // The next number of its kind; when a study of the kind was deleted before the
  // last one, that number may be taken, and the smallest free one is used.
  std::int32_t number = count + 1;
  std::int32_t tried = 0;
  // The limit lies above the number of series on the chart, so the search can pass the keys they
  // hold and still ends if the control goes on refusing. With a count of 2 and 6 series it is 9.
  const std::int32_t last = count + 1 + chart.get(dispid::SeriesCount).longValue();
  for (;;) {
    const std::string key = StudyKey(caption, number);
    try {
      chart.call(dispid::AddIndicatorSeries,
                 {Variant(index), Variant(key), Variant(panel), Variant::boolean(true)});
      return key;
    } catch (const automation::AutomationError& error) {
      // Another kind of error, or a search that has reached its limit, goes to the caller
      // unchanged.
      if (!isKeyTaken(error) || tried >= last) throw;
    }
    number = ++tried;
    // Skips the number tried at the start. With a count of 2 the order is 3, 1, 2, 4.
    if (number == count + 1) number = ++tried;
  }
}

void ChartWindow::topStudy(int index) {
  if (!pauseFirst()) {
    // The click has already flipped the check mark, so it is flipped back to match the boxes,
    // which stay unchanged.
    if (index == kDarvasBoxesEntry) {
      QAction* item = MenuItem("SubMenuTopStudies(101)");
      item->setChecked(!item->isChecked());
    }
    return;
  }
  if (index == kDarvasBoxesEntry) {
    quietly([this] { switchDarvasBoxes(); });
    return;
  }
  if (index == kDailySmaEntry) {
    quietly([] {
      if (shellHooks().ShowDailySMA) shellHooks().ShowDailySMA();
    });
    // Separate from the call above, so the chart is updated even when that one fails or no hook is
    // set.
    quietly([this] { Control().call(dispid::Update); });
    return;
  }
  // A study the chart cannot take ends the command silently.
  quietly([this, index] {
    // Top studies go into panel 0 and open no panel of their own, so the panels need no new
    // arrangement afterwards.
    const std::string key = addStudy(index, studyCaption("SubMenuTopStudies", index), 0);
    ChartControl& chart = Control();
    chart.put(dispid::SeriesColor, {Variant(key), Variant(kStudyColor)});
    chart.put(dispid::SeriesWeight, {Variant(key), Variant(std::int32_t{1})});
    chart.call(dispid::Update);
  });
}

void ChartWindow::switchDarvasBoxes() {
  QAction* item = MenuItem("SubMenuTopStudies(101)");
  ChartControl& chart = Control();
  // The check mark already shows the state the user asked for: checked means the boxes are to be
  // switched on.
  if (item->isChecked()) {
    platform::InputBoxRequest request;
    request.prompt = Lexo_RTString(kTextDarvasPrompt);
    request.title = Lexo_RTString(kTextDarvasTitle);
    request.defaultAnswer = ".01";
    const std::optional<std::string> answer = appServices().inputBox(request);
    if (!answer) {
      // Cancel leaves the boxes off.
      item->setChecked(false);
      return;
    }
    chart.putBool(dispid::DarvasBoxes, true);
    chart.put(dispid::DarvasStopPercent, Variant(DarvasStopPercentOf(*answer)));
  } else {
    chart.putBool(dispid::DarvasBoxes, false);
  }
  chart.call(dispid::Update);
}

void ChartWindow::bottomStudy(int index, bool volumeMenu) {
  if (!pauseFirst()) return;
  const char* menu = volumeMenu ? "SubMenuVolStudies" : "SubMenuBotStudies";
  WithErrorLocation(
      volumeMenu ? kVolumeStudiesLocation : kBottomStudiesLocation,
      [this, index, volumeMenu, menu] {
        ChartControl& chart = Control();
        // Finds the volume series by its name, the symbol with ".volume" added. It has to be asked
        // after AddChartPanel, because adding a panel can move the volume.
        const auto volumePanel = [&chart] {
          const std::string volume = program().Instrument.Symbol + ".volume";
          return chart.call(dispid::GetPanelBySeriesName, {Variant(volume)}).longValue();
        };
        // A negative answer means no panel was free, and the command ends with a message.
        // Otherwise this is the new panel's index, lowered by one if the volume now sits there:
        // with 3 returned and the volume in 3, the study goes into 2.
        std::int32_t panel = chart.call(dispid::AddChartPanel).longValue();
        if (panel < 0) {
          appServices().messageBox(Lexo_RTString(kTextNoFreePanel), platform::kMbExclamation, "");
          return;
        }
        // The control moves the volume series down into the panel it
        // shows; the study takes the panel the volume left.
        if (panel > 0 && volumePanel() == panel) --panel;
        std::string key;
        // The panel exists before the study does, so a refused study has to be cleaned up here.
        // The update runs quietly so that its own failure cannot replace the first error, which is
        // then thrown on to the error report.
        try {
          key = addStudy(index, studyCaption(menu, index), panel);
        } catch (const automation::AutomationError&) {
          // The update drops the panel left empty.
          quietly([&chart] { chart.call(dispid::Update); });
          ArrangePanels();
          throw;
        }
        // Studies from the volume menu keep the colour and weight the control gives them.
        if (!volumeMenu) {
          chart.put(dispid::SeriesColor, {Variant(key), Variant(kStudyColor)});
          chart.put(dispid::SeriesWeight, {Variant(key), Variant(std::int32_t{2})});
        }
        chart.call(dispid::Update);
        // Comes after the update, so the heights are shared out among the panels that are really
        // there.
        ArrangePanels();
      });
}

void ChartWindow::deleteSeries() {
  if (!pauseFirst()) return;
  // The right-click popup also opens on the price and volume series; this check is what keeps the
  // price group from being removed.
  if (IsPriceGroupSeries(program().Instrument.Symbol, m_clickedItem.Name)) return;
  // A copy, so a right-click event that rewrites m_clickedItem cannot change the name during the
  // calls.
  const std::string name = m_clickedItem.Name;
  quietly([this, &name] { Control().call(dispid::RemoveSeries, {Variant(name)}); });
  // Run apart from the removal, so the chart is updated even when the control refuses to remove
  // the series.
  quietly([this] { Control().call(dispid::Update); });
  // Removing a study can leave its panel empty, and the update drops such a panel, so the
  // remaining ones get new heights.
  ArrangePanels();
}

// Acts on the item of the last right-click, like deleteSeries. Drawings have no panel of their
// own, so nothing is arranged afterwards.
void ChartWindow::deleteObject() {
  if (!pauseFirst()) return;
  const ClickedItem item = m_clickedItem;
  quietly([this, &item] {
    Control().call(dispid::RemoveObject, {Variant(item.Type), Variant(item.Name)});
  });
  quietly([this] { Control().call(dispid::Update); });
}

void ChartWindow::Plotvane1_SelectSeries(const std::string& name) {
  // Selecting the price series lets the replay run on; selecting another series, such as a study,
  // pauses it.
  if (IsPriceGroupSeries(program().Instrument.Symbol, name) || program().Session.IsPaused) return;
  quietly([] { pauseUnlessPaused(); });
}

void ChartWindow::Plotvane1_ItemRightClick(std::int32_t objectType, const std::string& name,
                                           std::int32_t x, std::int32_t y) {
  // Stored before the popup opens, because its commands take the item from here. It is stored for
  // types without a popup too.
  m_clickedItem = {objectType, name, x, y};
  QMenu* popup = nullptr;
  switch (objectType) {
    case typelib::otIndicator:
    case typelib::otStockBarChart:
    case typelib::otCandleChart:
    case typelib::otLineChart:
    case typelib::otVolumeChart: popup = m_mnuDelSeries; break;
    case typelib::otSymbolObject: {
      // The markers of the fills cannot be selected and are not the user's to delete.
      bool selectable = true;
      // When the query fails, selectable stays true and the popup is offered.
      quietly([this, &name, &selectable] {
        selectable = Control()
                         .get(dispid::ObjectSelectable,
                              {Variant(std::int32_t{typelib::otSymbolObject}), Variant(name)})
                         .boolValue();
      });
      if (selectable) popup = m_mnuDelObject;
      break;
    }
    case typelib::otTextObject:
    case typelib::otTrendLineObject: popup = m_mnuDelObject; break;
    default: break;
  }
  // The event gives pixels inside the control, while the popup needs screen coordinates. popup
  // returns at once; the chosen command runs later through its own signal.
  if (popup != nullptr) popup->popup(ControlArea()->mapToGlobal(QPoint(x, y)));
}

void ChartWindow::Plotvane1_ItemLeftClick(std::int32_t /*objectType*/,
                                          const std::string& /*name*/) {
  // A left click on an item pauses the replay whatever the item is, the price series included,
  // unlike Plotvane1_SelectSeries.
  quietly([] { pauseUnlessPaused(); });
}

void ChartWindow::Plotvane1_ItemMouseMove(std::int32_t /*objectType*/,
                                          const std::string& /*name*/) {
  SessionState& session = program().Session;
  // The hint asks for a pause, so it has no use once the session is paused.
  if (session.IsPaused) return;
  ChartWindowsState& shared = chartWindows();
  const std::int64_t now = appServices().monotonicMs();
  // Mouse moves come in quick succession, so HintDue limits how often the hint appears. The time
  // of the last one is shared by the chart windows: moving from one chart to another does not
  // bring it up early.
  if (!HintDue(now, shared.LastHintTimeMs)) return;
  // The text is in place before the request is raised, so whoever answers the request finds the
  // right text.
  session.BlinkText = kPressPauseHint;
  session.BlinkRequest = true;
  shared.LastHintTimeMs = now;
}

}  // namespace kesto
