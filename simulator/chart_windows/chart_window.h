// The chart window: one class behind frm_chart1 to frm_chart4. Charts 1 to 3 show
// intraday bars at bar intervals of their own, chart 4 daily bars. Each window
// holds its chart control Plotvane1 (created through the registry by its ProgID),
// a menu bar and a toolbar of its own and the two boxes that show the records
// shown and the ticks per division. The window sets its control up when it
// loads, keeps the lower panels arranged as it is resized, and refuses to close
// unless the program itself closes it.
#pragma once

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/event_sink.h"
#include "platform/automation/registry.h"
#include "platform/services/services.h"
#include "platform/widgets/control_container.h"
#include "simulator/chart_windows/wrapping_menu_bar.h"
#include "simulator/chart_windows/wrapping_tool_bar.h"
#include "simulator/charts/chart_commands.h"
#include "simulator/charts/chart_control.h"
#include "simulator/charts/chart_state.h"
#include "simulator/charts/chart_template_saving.h"
#include "simulator/charts/chart_templates.h"
#include "simulator/charts/dispatch_chart_calls.h"
#include "simulator/forms/child_window.h"
#include "simulator/shared/instrument_spec.h"
#include "simulator/shared/setup_record.h"

namespace kesto {

struct RewindCharts;

// What the set-up of a chart control needs of the program.
struct ChartLoadValues {
  int Number = 1;
  std::string Symbol;
  bool HasVolume = false;
  std::int32_t Decimals = 0;
  double PriceStep = 0.0;
  std::int32_t BarInterval = 0;
  std::int32_t RecordsShown = kDefaultRecordsShown;
  // Chart 4's first bar date: the session start on the start date.
  double BarStartTime = 0.0;
};

// The values of chart `number` from the setup, the instrument and the day the
// session starts on.
ChartLoadValues ChartLoadValuesOf(int number, const SetupRecord& setup,
                                  const InstrumentSpec& instrument,
                                  const platform::CalendarDate& sessionStartDate);

// The chart control's part of a window load, in order: the value panel colour,
// a fresh set of panels, the symbol, the price panel with its four candle series,
// the volume panel (then `arrangePanels`) when the instrument has volume, chart
// 4's first bar date, the bar interval, the records shown, the default look,
// the setup's colours, price style (`checkedPriceStyle`) and scale and grid, no
// Darvas boxes, and an update. `step` follows the statement reached, so an error
// can tell where it happened.
void SetUpChartControl(ChartControl& chart, const ChartLoadValues& values, const SetupRecord& setup,
                       int checkedPriceStyle, const std::function<void()>& arrangePanels,
                       int& step);

// Gives the lower panels of a chart control `heightPixels` high their heights,
// stacked up from the date axis: each the same, at most 130 pixels, together
// about two thirds of the height above the axis, at most a third of it with two
// panels and a sixth with three; never less than a usable height while the price
// panel keeps at least as much, else an equal share of every panel. Fewer than
// two panels, or less than a pixel for each: nothing.
void ArrangePanels(ChartControl& chart, double heightPixels);

// "Chart N - " and, for charts 1 to 3, the bar interval with a leading blank and
// text 422; for chart 4 text 424; then " - " and the instrument caption.
std::string ChartCaption(int number, std::int32_t barInterval,
                         const std::string& instrumentCaption);

class ChartWindow final : public ChildWindow {
public:
  // Chart `number`, 1 to 4; the control is created from `registryPath` at load.
  explicit ChartWindow(int number, std::filesystem::path registryPath =
                                       platform::automation::Registry::defaultPath());
  ~ChartWindow() override;

  int Number() const { return m_number; }
  bool IsLoaded() const { return m_plotvane1.control() != nullptr; }

  // The chart control; throws std::logic_error before the window has loaded.
  platform::automation::Dispatch& Plotvane1();
  ChartControl& Control();
  // The replay's calls on this chart's control.
  ChartCalls& Calls();
  // This chart's state (records shown, ticks per division, value-scale bounds).
  ChartState& State() const { return chartWindows().chart(m_number); }

  // The window's routines on its own control.
  void ApplyLanguageTexts();
  void ArrangePanels();
  void ResetChartZoom();
  // Puts RecordsShown into force on the chart at once: the newest that many
  // records shown, the value scale fitted to them.
  void ShowRecordsShown();
  void DisableVolumeItems();
  void ApplyChartColors();
  void ApplyPriceStyle();
  void ApplyScaleAndGrid();
  // Charts 1 to 3: FitPriceScale; chart 4: CentrePriceScale.
  void FitValueScale();
  void FitPriceScale();
  void CentrePriceScale();
  void MoveChartUpDown(const std::string& direction);
  void ClearChartValues();
  // The general template, when there is one, takes the drawings off the chart;
  // afterwards the window arranges its panels as after adding a study and
  // checks the Price Styles item of the style the template set. A file the
  // control refuses (one it cannot read whole) leaves the chart with the
  // studies read before the damage and is kept aside (`KeepDamagedFile`), so
  // that the window saves its studies as usual from then on; it goes on
  // `damaged` when given, and its error is thrown otherwise. A file that could
  // not be kept aside is left as it is and not written over
  // (`ChartState::StudiesFileHeld`).
  void LoadChartTemplate(std::vector<DamagedChartFile>* damaged = nullptr);
  // The drawings of the object template, when there is one; a file the control
  // refuses leaves the chart with the drawings read before the damage and is
  // kept aside the same way. Once it is, the window counts as showing its
  // drawings and writes them over the file as usual; otherwise it does not
  // (`ChartState::DrawingsLoaded`).
  void LoadChartObjectTemplate(std::vector<DamagedChartFile>* damaged = nullptr);
  // The general template, then the object template (also after a general
  // template the control refused): the studies and drawings a session start
  // brings back. Without `damaged`, an error of either is thrown once both were
  // tried.
  void LoadChartTemplates(std::vector<DamagedChartFile>* damaged = nullptr);
  // What a window does after a general template was loaded into its control.
  void ChartTemplateLoaded();
  void DeleteChartTemplate();
  // What a session start does to each chart before the history is built.
  void ClearAllSeries();
  void ClearDrawings();
  void SetRealTimeXLabels(bool on);
  void SetCaption(const std::string& caption);

  // The checked Price Styles item, 1 to 9 (0 when none is checked).
  int CheckedPriceStyle() const;
  // A menu, menu item or toolbar button by control name: "mnuChart",
  // "mnuZoomIn", "SubMenuTopStudies(17)", "mnuBarStyle(9)", "Toolbar1_Button7";
  // null for an unknown name.
  QAction* MenuItem(std::string_view name) const;
  WrappingMenuBar* MenuBar() const { return m_menuBar; }
  WrappingToolBar* Toolbar1() const { return m_toolbar1; }
  QLineEdit* HorizontalRecords() const { return m_horizontalRecords; }
  QLineEdit* TicksPerDiv() const { return m_ticksPerDiv; }
  QWidget* ControlArea() const { return m_plotvane1.area(); }
  QMenu* DeleteSeriesPopup() const { return m_mnuDelSeries; }
  QMenu* DeleteObjectPopup() const { return m_mnuDelObject; }

  // The toolbar's buttons: each index starts the command of its menu item.
  void Toolbar1_ButtonClick(int index);

  // The chart control's events the window handles. X and Y are the mouse
  // position inside the control, in pixels.
  void Plotvane1_SelectSeries(const std::string& name);
  void Plotvane1_ItemRightClick(std::int32_t objectType, const std::string& name, std::int32_t x,
                                std::int32_t y);
  void Plotvane1_ItemLeftClick(std::int32_t objectType, const std::string& name);
  void Plotvane1_ItemMouseMove(std::int32_t objectType, const std::string& name);

  // The item of the last right-click, which the popups act on.
  struct ClickedItem {
    std::int32_t Type = 0;
    std::string Name;
    std::int32_t X = 0;
    std::int32_t Y = 0;
  };
  const ClickedItem& LastClickedItem() const { return m_clickedItem; }

protected:
  void OnLoad() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct TextItem {
    int text;
    std::function<void(const QString&)> apply;
  };

  void buildMenus();
  void buildToolbar();
  QAction* addItem(QMenu* menu, const QString& name, const QString& caption, int text);
  void loadWindow(int& step);
  // Connects the menu items, toolbar buttons, popups and control events to the
  // commands below.
  void connectCommands();

  // The commands of the Chart, Draw, Line Studies and Price Styles menus.
  void printChart();
  void saveChartBitmap();
  void crossHair();
  void zoomIn();
  void zoomOut();
  void scrollBy(bool left);
  void compressHorizontal();
  void expandHorizontal();
  void changeTicksPerDivision(std::int32_t ticks);
  void drawHorizontalLine();
  void drawTrendLine();
  void addText();
  void addMarker();
  void drawLineStudy(std::int32_t studyType);
  void choosePriceStyle(int item);
  // The study menus; `index` is the control's indicator number.
  void topStudy(int index);
  void bottomStudy(int index, bool volumeMenu);
  void switchDarvasBoxes();
  // The popups' commands.
  void deleteSeries();
  void deleteObject();

  // The pause-first rule of the commands that edit the chart: a running replay is
  // paused; true when the command may act.
  bool pauseFirst();
  // Adds indicator `index` as `caption` and its number on `panel`: with the next
  // number of its kind, or, when that key is taken, the smallest free one.
  std::string addStudy(int index, const std::string& caption, std::int32_t panel);
  // The caption of a study menu entry at this moment.
  std::string studyCaption(const char* menu, int index) const;
  void showNumbers();

  // Runs `body` under the standard error report with `location`.
  void reported(std::string_view location, const std::function<void()>& body);

  // Set once the window is built; events that come while it is built pass by.
  QWidget* m_filteredArea = nullptr;
  // The control's own window, and whether an arrangement after its resize waits.
  QPointer<QWidget> m_controlWindow;
  bool m_arrangeQueued = false;
  int m_number;
  std::filesystem::path m_registryPath;
  platform::automation::ControlContainer m_plotvane1;
  platform::automation::EventSink m_events;
  std::unique_ptr<ChartControl> m_control;
  std::unique_ptr<DispatchChartCalls> m_calls;
  WrappingMenuBar* m_menuBar = nullptr;
  WrappingToolBar* m_toolbar1 = nullptr;
  QLineEdit* m_horizontalRecords = nullptr;
  QLineEdit* m_ticksPerDiv = nullptr;
  QMenu* m_mnuDelSeries = nullptr;
  QMenu* m_mnuDelObject = nullptr;
  QMenu* m_volumeStudies = nullptr;
  std::map<std::string, QAction*, std::less<>> m_items;
  std::vector<TextItem> m_texts;
  std::int32_t m_horizontalLineCount = 0;
  ObjectKeys m_objectKeys;
  ClickedItem m_clickedItem;
};

// Charts 1 to 4 as the program holds them; a window that is not there is null.
using ChartWindows = std::array<ChartWindow*, kChartCount>;

// The notice that chart files (studies or drawings) could not be read whole,
// naming each with the name it was kept under, when there are any.
inline constexpr int kTextChartFilesNotRead = 1486;
inline constexpr int kTextKeptAs = 1488;
inline constexpr int kTextNotRenamed = 1490;
void TellDamagedChartFiles(platform::Services& services,
                           const std::vector<DamagedChartFile>& files);

// The replay's calls on the loaded windows' controls; a missing or unloaded
// window answers every call with nothing.
ChartSet ChartSetOf(const ChartWindows& windows);
// The loaded windows' controls, for the template saving; null where none.
ChartControls ChartControlsOf(const ChartWindows& windows);
// The controls of the loaded windows that may write their general templates:
// all but a window whose damaged studies file is still in its place
// (`ChartState::StudiesFileHeld`).
ChartControls StudyChartsOf(const ChartWindows& windows);
// The controls of the loaded windows that show their object template's drawings
// (`ChartState::DrawingsLoaded`), for the saving of the object templates: a
// window that did not read its drawings back never writes over them.
ChartControls DrawingChartsOf(const ChartWindows& windows);
// A rewind on these windows: their controls, each window loading its own
// templates, and which of them may write their object templates.
void UseChartWindows(RewindCharts& charts, const ChartWindows& windows);

}  // namespace kesto
