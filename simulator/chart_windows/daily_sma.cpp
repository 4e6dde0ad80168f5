/*
 * Averages one daily price over the trading days before a replay session starts, and provides the
 * window that asks for the price and the number of days. Calculate checks both inputs, packs them
 * with the program's symbol and session start into a request, opens a progress report and hands
 * everything to CalculateDailySma, whose result goes into the SMA box. That calculation processes
 * window events while it runs, so m_calculating holds off a second start, Exit and closing until
 * it ends. ShowDailySMA reuses the window while it is open in the same area.
 */
#include "simulator/chart_windows/daily_sma.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <algorithm>
#include <cmath>
#include <exception>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "simulator/chart_windows/chart_window.h"
#include "simulator/files/error_guard.h"
#include "simulator/files/language_table.h"
#include "simulator/forms/frm_support.h"
#include "simulator/forms/progress_window.h"
#include "simulator/forms/window_routines.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/date_helpers.h"
#include "simulator/shared/program.h"
#include "simulator/shared/typed_number.h"
#include "simulator/trading/frm_setup.h"

namespace kesto {

namespace {

namespace dispid = plotvane::typelib::dispid;

constexpr const char* kDailySmaLoadLocation = "889";
constexpr const char* kCalculationLocation = "890";
constexpr int kTextCalculating = 1048;
// The walk may examine up to 300 days, so the last two leave the bar standing at its maximum.
constexpr int kDailySmaProgressMax = 298;
// Counts calendar days, trading or not. At five trading days a week, 300 days hold about 214,
// which leaves room for the longest period of 200 and some holidays.
constexpr int kMaxExaminedDays = 300;
// The list entry selected at load: chart 4's close series, after its open,
// high and low series.
constexpr int kCloseSeriesEntry = 3;

// The order must match the cases of priceOf, because the index found here is passed there:
// ".close" is index 3 and falls to its default.
constexpr const char* kPriceSuffixes[] = {".open", ".high", ".low", ".close"};

double priceOf(const DayRecord& record, int field) {
  switch (field) {
    case 0: return record.Open;
    case 1: return record.High;
    case 2: return record.Low;
    default: return record.Close;
  }
}

constexpr int kContentWidth = 4320;
constexpr int kContentHeight = 2760;

}  // namespace

// Finds the start day's record number, then walks the calendar backwards and reads one record for
// each trading day it meets. With the start day at record 100 and a period of 5 it adds records 99
// to 95; a weekend in between uses up two examined days but no record. The report is shown only
// after both lookups succeed, so an early return of 0 leaves it unshown.
double CalculateDailySma(const MarketData& market, const DailySmaRequest& request,
                         ProgressReport& progress, const std::function<void()>& pump) {
  int field = -1;
  for (int i = 0; i < 4; ++i) {
    if (request.Source == request.Symbol + kPriceSuffixes[i]) {
      field = i;
      break;
    }
  }
  // Taking the smaller count keeps the search within the records held, even when DayCount is
  // larger.
  const std::int32_t count =
      std::min<std::int32_t>(market.DayCount, static_cast<std::int32_t>(market.DayRecords.size()));
  const double startDay = AutomationDate(request.SessionStart);
  const double start = ToJulianDateParts(startDay, kPartNotGiven, 1);
  // Records are numbered from 1, which leaves 0 free to mean that none was found.
  std::int32_t startRecord = 0;
  for (std::int32_t i = 1; i <= count; ++i) {
    if (IsSameDay(market.Day(i).Date, start)) {
      startRecord = i;
      break;
    }
  }
  // Another series than the four prices, or a start day without a record,
  // gives 0: there is nothing to average.
  if (field < 0 || startRecord == 0) return 0.0;

  progress.setMax(kDailySmaProgressMax);
  progress.setValue(0);
  progress.show();
  if (pump) pump();

  // Stays one ahead of the number of records added. With the start day at record 4 and a period of
  // 5, records 3, 2 and 1 are added, the walk stops at k = 4 and the sum is divided by 3.
  std::int32_t k = 1;
  double day = startDay;
  double sum = 0.0;
  int bar = 0;
  for (int examined = 0; k <= request.Period && examined < kMaxExaminedDays; ++examined) {
    day -= 1.0;
    if (bar < kDailySmaProgressMax) progress.setValue(++bar);
    if (pump) pump();
    if (!IsNonTradingDay(day, market)) {
      // Records run one per trading day, so the k-th earlier trading day is
      // record S - k; a file that breaks that rule stops the count.
      if (startRecord - k < 1) break;
      sum += priceOf(market.Day(startRecord - k), field);
      ++k;
    }
  }
  return k > 1 ? sum / static_cast<double>(k - 1) : 0.0;
}

frm_Studies_DailySMA::frm_Studies_DailySMA(ChartWindow* chart4) {
  setObjectName("frm_Studies_DailySMA");
  setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle("Daily SMA Calculator");
  auto* content = new QWidget(this);
  content->setObjectName("DailySMAContent");
  content->setFont(TradingFont());
  setWidget(content);
  auto* frame2 = new QGroupBox(content);
  frame2->setObjectName("Frame2");
  PlaceTwips(frame2, 120, 60, kContentWidth - 240, 1560);
  const auto label = [frame2](const char* name, const char* caption, int top) {
    QLabel* l = NamedLabel(frame2, name, caption);
    PlaceTwips(l, 120, top + 30, 1800, 255);
    return l;
  };
  QLabel* sourceLabel = label("SignalPeriodsText", "Source", 240);
  QLabel* periodLabel = label("PeriodsText", "No Of Days (5-200)", 720);
  QLabel* smaLabel = label("SelColorText", "SMA", 1200);
  m_sourceListBox = new QComboBox(frame2);
  m_sourceListBox->setObjectName("SourceListBox");
  m_sourceListBox->setEditable(true);
  // Typed text does not join the list, so calculate can still tell it from a real series name.
  m_sourceListBox->setInsertPolicy(QComboBox::NoInsert);
  PlaceTwips(m_sourceListBox, 1980, 240, 1860, 315);
  m_periodBox = new QLineEdit("200", frame2);
  m_periodBox->setObjectName("PeriodBox");
  m_periodBox->setMaxLength(6);
  PlaceTwips(m_periodBox, 1980, 720, 1860, 300);
  m_smaBox = new QLineEdit("0", frame2);
  m_smaBox->setObjectName("SMABox");
  m_smaBox->setMaxLength(6);
  SetBackColor(m_smaBox, BgrColor(224, 224, 224));
  PlaceTwips(m_smaBox, 1980, 1200, 1860, 300);
  auto* text1 = new QLabel("Calculates SMA for specified number of days.", content);
  text1->setObjectName("Text1");
  PlaceTwips(text1, 120, 1740, kContentWidth - 240, 285);
  m_commandCalc = new QPushButton("Calculate", content);
  m_commandCalc->setObjectName("CommandCalc");
  m_commandOK = new QPushButton("Exit", content);
  m_commandOK->setObjectName("CommandOK");
  m_commandHelp = new QPushButton("Help", content);
  m_commandHelp->setObjectName("CommandHelp");
  PlaceTwips(m_commandCalc, 120, 2220, 1260, 375);
  PlaceTwips(m_commandOK, 1530, 2220, 1260, 375);
  PlaceTwips(m_commandHelp, 2940, 2220, 1260, 375);
  connect(m_commandCalc, &QPushButton::clicked, this, [this] { CommandCalc_Click(); });
  connect(m_commandOK, &QPushButton::clicked, this, [this] { CommandOK_Click(); });
  connect(m_commandHelp, &QPushButton::clicked, this, [this] { CommandHelp_Click(); });
  m_periodBox->installEventFilter(this);
  resize(TwipsToPixels(kContentWidth) + 8, TwipsToPixels(kContentHeight) + 30);

  // These calls replace the captions set above and capture the finished widgets, so they must
  // follow their creation.
  ApplyText(192, [this](const QString& t) { setWindowTitle(t); });
  ApplyText(992, [sourceLabel](const QString& t) { sourceLabel->setText(t); });
  ApplyText(990, [periodLabel](const QString& t) { periodLabel->setText(t); });
  ApplyText(994, [smaLabel](const QString& t) { smaLabel->setText(t); });
  ApplyText(988, [text1](const QString& t) { text1->setText(t); });
  ApplyText(996, [this](const QString& t) { m_commandCalc->setText(t); });
  ApplyText(538, [this](const QString& t) { m_commandOK->setText(t); });
  ApplyText(368, [this](const QString& t) { m_commandHelp->setText(t); });
  WithErrorLocation(kDailySmaLoadLocation, [&] { Load(chart4); });
}

void frm_Studies_DailySMA::Load(ChartWindow* chart4) {
  // Chart 4's series go into the shared list, as its enumeration reports them.
  std::vector<EnumeratedSeriesEntry>& series = chartWindows().EnumeratedSeries;
  // The list is shared, so entries left by an earlier enumeration are dropped before the chart
  // reports its own.
  series.clear();
  if (chart4 != nullptr && chart4->IsLoaded()) {
    ChartControl& chart = chart4->Control();
    const std::int32_t before = chart.get(dispid::SeriesCount).longValue();
    if (before > 0) series.reserve(static_cast<std::size_t>(before));
    chart.call(dispid::EnumSeries);
    const std::int32_t after = chart.get(dispid::SeriesCount).longValue();
    // Stays within both the entries received and the chart's own count. A negative count is raised
    // to 0 first, since the cast to an unsigned type would turn it into a huge number.
    const std::size_t shown = std::min(series.size(), static_cast<std::size_t>(std::max(after, 0)));
    for (std::size_t i = 0; i < shown; ++i) {
      m_sourceListBox->addItem(QString::fromStdString(series[i].Name));
    }
  }
  if (m_sourceListBox->count() > kCloseSeriesEntry) {
    m_sourceListBox->setCurrentIndex(kCloseSeriesEntry);
  }
  KeepOnTop(this);
}

// Rounding must leave the number unchanged, which refuses fractions: 20.5 rounds to 20 and fails.
// A refusal shows no message; it only puts the focus back in the box.
bool frm_Studies_DailySMA::ValidatePeriodBox() {
  const double period = LeadingNumber(m_periodBox->text().toStdString());
  const bool accepted = period >= kDailySmaMinPeriod && period <= kDailySmaMaxPeriod &&
                        RoundHalfEvenValue(period) == period;
  if (!accepted) m_periodBox->setFocus(Qt::OtherFocusReason);
  return accepted;
}

bool frm_Studies_DailySMA::eventFilter(QObject* watched, QEvent* event) {
  // Checked as the focus moves on inside the window; Exit leaves it be.
  if (watched == m_periodBox && !m_calculating &&
      BoxLeftForCheck(*this, watched, event, {m_commandOK}) != nullptr) {
    ValidatePeriodBox();
  }
  return QMdiSubWindow::eventFilter(watched, event);
}

// A click can arrive from the events processed during a running calculation, so it is dropped here
// before it could start a nested one.
void frm_Studies_DailySMA::CommandCalc_Click() {
  if (m_calculating) return;
  WithErrorLocation(kCalculationLocation, [this] { calculate(); });
}

void frm_Studies_DailySMA::calculate() {
  const QString source = m_sourceListBox->currentText();
  if (m_sourceListBox->findText(source, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
    appServices().messageBox(Lexo_RTString(kTextChooseFromList), platform::kMbOkOnly, "");
    m_sourceListBox->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (!ValidatePeriodBox()) return;
  const Program& p = program();
  DailySmaRequest request;
  request.Source = source.toStdString();
  // Relies on the check just above: the number is already known to be whole and in range.
  request.Period = WholeNumber(LeadingNumber(m_periodBox->text().toStdString())).value();
  request.SessionStart = p.Startup.SessionStartDate;
  request.Symbol = p.Instrument.Symbol;

  // Set only after both inputs pass, so a refusal leaves no mark behind. Both marks last until the
  // method is left and so cover the events processed during the calculation.
  const SessionFlagMark calculating(m_calculating);
  const SessionFlagMark marketInUse(program().Session.DailySmaCalculating);
  double average = 0.0;
  {
    // The inner block ends the report's life before the result is written, and also when the
    // calculation throws.
    std::unique_ptr<ProgressReport> progress = LoadProgressWindow(p.Startup);
    const std::string caption = Lexo_RTString(kTextCalculating);
    if (!caption.empty()) progress->setCaption(caption);
    // Just below the calculator.
    if (auto* report = dynamic_cast<ProgressWindowReport*>(progress.get());
        report != nullptr && report->window() != nullptr && parentWidget() != nullptr &&
        report->window()->parentWidget() == parentWidget()) {
      report->window()->move(report->window()->x(), y() + height());
    }
    average =
        CalculateDailySma(p.Market, request, *progress, [] { appServices().processEvents(); });
  }
  m_smaBox->setText(QString::fromStdString(platform::formatGeneralNumber(average)));
}

void frm_Studies_DailySMA::CommandOK_Click() {
  if (m_calculating) return;
  close();
}

void frm_Studies_DailySMA::CommandHelp_Click() { ShowHelpTopic(kHelpTopicDailySma); }

// The window deletes itself on close, so closing it now would destroy it while calculate is still
// using its members.
void frm_Studies_DailySMA::closeEvent(QCloseEvent* event) {
  if (m_calculating) {
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
}

// The QPointer turns null once the closed window is deleted, so the next call builds a new one. A
// window open in another area is not reused either. For a reused window chart4 is ignored.
frm_Studies_DailySMA* ShowDailySMA(QMdiArea& area, ChartWindow* chart4) {
  static QPointer<frm_Studies_DailySMA> open;
  if (open == nullptr || open->mdiArea() != &area) {
    auto* window = new frm_Studies_DailySMA(chart4);
    window->setAttribute(Qt::WA_DeleteOnClose);
    area.addSubWindow(window, window->windowFlags());
    open = window;
  }
  open->show();
  open->raise();
  area.setActiveSubWindow(open);
  return open;
}

}  // namespace kesto
