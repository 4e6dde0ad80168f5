// The Daily SMA calculator: the simple moving average of one daily price of the
// instrument (open, high, low or close) over a number of trading days, counted
// back from the first day of the replay session. The calculation runs on its
// own with a progress report from outside; the window frm_Studies_DailySMA
// offers chart 4's series as sources and shows the result.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/text/locale_text.h"
#include "simulator/shared/market_data.h"

class QMdiArea;

namespace kesto {

class ChartWindow;
class ProgressReport;

inline constexpr int kHelpTopicDailySma = 103;
inline constexpr std::int32_t kDailySmaMinPeriod = 5;
inline constexpr std::int32_t kDailySmaMaxPeriod = 200;

struct DailySmaRequest {
  std::string Source;  // a series name of chart 4 ("ES.close")
  std::int32_t Period = kDailySmaMaxPeriod;
  platform::CalendarDate SessionStart;
  std::string Symbol;
};

// The average of the source price over the daily records before the session's
// first day, the nearest first: the k-th calendar day before the start day that
// has a daily record contributes record S - k (S the start day's record), until
// `Period` records are taken or 300 calendar days are examined. 0 when the
// source is not one of the symbol's four price series, when no record falls on
// the start day, or when no record is found before it. The report (its caption
// set by the caller) counts the examined days; `pump`, when given, runs after each of them.
double CalculateDailySma(const MarketData& market, const DailySmaRequest& request,
                         ProgressReport& progress, const std::function<void()>& pump = {});

class frm_Studies_DailySMA final : public QMdiSubWindow {
public:
  // Builds the window and runs its load: the sources are chart 4's series
  // (none when `chart4` is missing or not loaded), its close series selected.
  explicit frm_Studies_DailySMA(ChartWindow* chart4);

  // Calculate: refuses a source typed that is not in the list (text 1442) and a
  // refused period; nothing happens while a calculation runs.
  void CommandCalc_Click();
  // Exit; nothing happens while a calculation runs.
  void CommandOK_Click();
  void CommandHelp_Click();
  // The period's check: a whole number from 5 to 200, else the focus stays.
  bool ValidatePeriodBox();
  bool IsCalculating() const { return m_calculating; }

  QComboBox* SourceListBox() const { return m_sourceListBox; }
  QLineEdit* PeriodBox() const { return m_periodBox; }
  QLineEdit* SMABox() const { return m_smaBox; }

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Load(ChartWindow* chart4);
  void calculate();

  bool m_calculating = false;
  QComboBox* m_sourceListBox = nullptr;
  QLineEdit* m_periodBox = nullptr;
  QLineEdit* m_smaBox = nullptr;
  QPushButton* m_commandCalc = nullptr;
  QPushButton* m_commandOK = nullptr;
  QPushButton* m_commandHelp = nullptr;
};

// Shows the calculator in `area` without blocking; when it is open already it
// is brought to the front and keeps its list and values. The window shown.
frm_Studies_DailySMA* ShowDailySMA(QMdiArea& area, ChartWindow* chart4);

}  // namespace kesto
