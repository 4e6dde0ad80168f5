#include "simulator/replay/rewind_ff.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/files/file_util.h"
#include "simulator/charts/chart_templates.h"
#include "simulator/files/error_guard.h"
#include "simulator/files/language_table.h"
#include "simulator/files/market_data_file.h"
#include "simulator/replay/replay_loop.h"
#include "simulator/replay/tick_synthesis.h"
#include "simulator/shared/date_helpers.h"
#include "simulator/shared/typed_number.h"
#include "simulator/trading/order_book.h"
#include "simulator/trading/session_hours.h"

namespace kesto {

using platform::automation::Variant;

namespace {

// In continuous trading the list reaches this many trading days past the current one.
constexpr std::int32_t kDaysAhead = 6;

bool intraday(const Program& program) { return program.Hours.IntradayMode != 0; }

// A chart Julian date as a count of minutes, so that dates are compared by the
// minute they stand for rather than by their last bits.
std::int64_t minuteKey(double julianDate) { return std::llround(julianDate * kMinutesPerDay); }

// The typed whole number, or nothing when it cannot be held.
std::optional<std::int32_t> typedWholeNumber(const std::string& text) {
  return WholeNumber(LeadingNumber(text));
}

// Runs one template step, passing its failure to `failed` (the file's name) and
// ending the program only on the program's own end.
template <typename Step>
bool templateStep(const std::filesystem::path& file, std::vector<std::string>& failed, Step step) {
  try {
    step();
    return true;
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
    failed.push_back(file.string());
    return false;
  }
}

}  // namespace

void BuildRewFFDateList(Program& program) {
  WithErrorLocation("17023", [&] {
    RewindChoice& choice = program.Session.RewFF;
    choice.clearDays();
    const MarketData& market = program.Market;
    const auto count = static_cast<std::int32_t>(std::min<std::size_t>(
        static_cast<std::size_t>(std::max(market.DayCount, 0)), market.DayRecords.size()));
    const double startDay = ToJulianDateParts(AutomationDate(program.Startup.SessionStartDate),
                                              kPartNotGiven, kPartNotGiven);
    std::int32_t start = 0;
    std::int32_t current = 0;
    for (std::int32_t k = 1; k <= count; ++k) {
      const double date = market.DayRecords[static_cast<std::size_t>(k - 1)].Date;
      if (IsSameDay(date, startDay)) start = k;
      if (IsSameDay(date, program.Session.CurrentTickTime)) current = k;
    }
    // Without the start day's record there is no day 0 to count from.
    if (start == 0) return;
    current = std::max(current, start);
    if (!intraday(program)) current += kDaysAhead;
    const std::int32_t last = std::min(current, count);
    for (std::int32_t k = start; k <= last; ++k) {
      if (static_cast<std::int32_t>(choice.DateList.size()) >= RewindChoice::kMaxDays) break;
      choice.DateList.push_back(
          AutomationDayOf(market.DayRecords[static_cast<std::size_t>(k - 1)].Date));
    }
    choice.LastIndex = static_cast<std::int32_t>(choice.DateList.size()) - 1;
  });
}

std::vector<std::int32_t> RewFFHours(const Program& program, std::int32_t dateIndex) {
  const SetupRecord& setup = program.Setup;
  std::int32_t first = 0;
  std::int32_t last = 23;
  if (intraday(program)) {
    first = setup.SessionStartHour;
    last = setup.SessionEndHour;
  } else if (dateIndex == 0) {
    first = setup.SessionStartHour;
  }
  std::vector<std::int32_t> hours;
  for (std::int32_t hour = first; hour <= last; ++hour) hours.push_back(hour);
  return hours;
}

std::vector<std::int32_t> RewFFMinutes() {
  std::vector<std::int32_t> minutes;
  for (std::int32_t minute = 1; minute <= 60; ++minute) minutes.push_back(minute);
  return minutes;
}

std::int32_t RewFFTargetTick(const Program& program, double targetTime) {
  const SessionState& session = program.Session;
  const MarketData& market = program.Market;
  const std::int32_t first = session.SessionFirstIndex;
  const std::int32_t last = std::min(
      {session.SessionLastIndex, market.MinuteCount,
       static_cast<std::int32_t>(std::min<std::size_t>(market.MinuteRecords.size(), INT32_MAX))});
  if (first < 1 || last < first) return 0;
  const std::int64_t target = minuteKey(targetTime);
  std::int32_t record = last;
  for (std::int32_t i = first; i <= last; ++i) {
    if (minuteKey(market.MinuteRecords[static_cast<std::size_t>(i - 1)].Date) >= target) {
      record = i;
      break;
    }
  }
  return kTicksPerMinute * (record - first);
}

void RewindTradeBook(Program& program, OrderEngine& engine, std::int32_t targetTick) {
  TradeBook& book = program.Trades;
  const std::string& symbol = program.Instrument.Symbol;
  const std::int32_t oldCounter = book.OrderCounter;
  // A market execution still waiting would fill at the first replayed tick.
  book.PendingFills.clear();

  for (std::int32_t n = std::min(oldCounter, ExecutedTradeTable::kLastRow); n >= 1; --n) {
    const ExecutedTrade& trade = book.executedTrades.row(n);
    if (trade.isLive() && trade.FillTick > targetTick) engine.DeleteExecutedTrade(n);
  }

  for (std::int32_t n = 1; n <= std::min(oldCounter, PendingOrderTable::kLastRow); ++n) {
    OrderJournalEntry& journal = book.orderJournal.row(n);
    if (journal.Placed.Contracts <= 0) continue;
    PendingOrder& row = book.pendingOrders.row(n);
    if (journal.Placed.PlacedAtTick > targetTick) {
      row = PendingOrder{};
      journal = OrderJournalEntry{};
      continue;
    }
    if (journal.ClosedAtTick <= targetTick) continue;
    // Live at the target: as placed, triggered only if its stop had been reached.
    if (journal.TriggeredAtTick > targetTick) journal.TriggeredAtTick = kNoTick;
    journal.ClosedAtTick = kNoTick;
    row = journal.Placed;
    row.Triggered = journal.TriggeredAtTick != kNoTick;
  }

  // The counter stands where it stood at the target: at the highest number a
  // kept fill uses or an order placed by then took, whether that order is still
  // live or not. A number that had left the book by the target is not handed out
  // again, so that its journal stays for a later rewind to an earlier time.
  std::int32_t counter = std::min(oldCounter, ExecutedTradeTable::kLastRow);
  const auto used = [&](std::int32_t n) {
    return book.executedTrades.row(n).isLive() ||
           (PendingOrderTable::hasRow(n) && book.orderJournal.row(n).Placed.Contracts > 0);
  };
  while (counter > 0 && !used(counter)) --counter;
  // The numbers above the counter are handed out again: nothing of them is left.
  for (std::int32_t n = counter + 1; n <= std::min(oldCounter, ExecutedTradeTable::kLastRow); ++n) {
    book.executedTrades.row(n) = ExecutedTrade{};
    if (PendingOrderTable::hasRow(n)) {
      book.pendingOrders.row(n) = PendingOrder{};
      book.orderJournal.row(n) = OrderJournalEntry{};
    }
  }
  book.OrderCounter = counter;
  RenderPendingList(book, symbol);
  RenderExecutedList(book, symbol);

  // A target before the tick the book stood at puts the book back to the end of
  // the target's minute, every pass of it: the catch-up then examines no order
  // until the tick after the target. A later target leaves the book where it
  // stood, and the catch-up examines the orders from the next tick on.
  SessionState& session = program.Session;
  if (targetTick < session.BookTick) {
    session.BookTick = targetTick;
    session.BookPassTick = std::numeric_limits<std::int32_t>::max();
  }
}

void ConfirmRewFF(Program& program, OrderEngine& engine, const RewFFEntry& entry) {
  RewindChoice& choice = program.Session.RewFF;
  const SetupRecord& setup = program.Setup;
  PassOverErrors([&] {
    if (const auto hour = typedWholeNumber(entry.HourText)) choice.Hour = *hour;
  });
  PassOverErrors([&] {
    if (const auto minute = typedWholeNumber(entry.MinuteText)) choice.Minute = *minute;
  });
  PassOverErrors([&] {
    if (entry.DateIndex >= 0 && entry.DateIndex <= choice.LastIndex &&
        entry.DateIndex < static_cast<std::int32_t>(choice.DateList.size())) {
      choice.DateIndex = entry.DateIndex;
      choice.TargetDate = choice.DateList[static_cast<std::size_t>(entry.DateIndex)];
    }
  });
  PassOverErrors([&] {
    if (intraday(program) && choice.Hour == setup.SessionEndHour &&
        choice.Minute > program.Hours.LastSessionMinute) {
      choice.Minute = program.Hours.LastSessionMinute;
    }
  });
  PassOverErrors([&] {
    const bool startDay = CalendarDateOf(choice.TargetDate) == program.Startup.SessionStartDate;
    if ((startDay || intraday(program)) && choice.Hour == setup.SessionStartHour &&
        choice.Minute < setup.SessionStartMinute) {
      choice.Minute = setup.SessionStartMinute;
    }
  });
  PassOverErrors([&] {
    choice.TargetTime = ToJulianDateParts(choice.TargetDate, choice.Hour, choice.Minute);
  });
  PassOverErrors(
      [&] { RewindTradeBook(program, engine, RewFFTargetTick(program, choice.TargetTime)); });
  program.Session.RewindRequested = true;
}

void ApplyRewFF(Program& program, platform::Services& services, const RewindCharts& charts) {
  SessionState& session = program.Session;
  const SessionFlagMark applying(session.RewindApplying);
  session.ResumeTick = 0;
  session.ResumePassTick = 0;
  session.ResumeTickFed = false;

  const auto control = [&](int number) {
    return charts.controls[static_cast<std::size_t>(number - 1)];
  };
  const auto generalFile = [&](int number) {
    return GeneralTemplatePath(charts.programFolder, program.Instrument, number);
  };
  const auto objectFile = [&](int number) {
    return ObjectTemplatePath(charts.programFolder, program.Instrument.Symbol, number);
  };
  std::vector<std::string> failed;
  std::array<bool, 4> generalSaved{};
  std::array<bool, 4> objectSaved{};
  // Whether chart n's general template was loaded (or its load tried), which
  // takes the drawings off the chart.
  std::array<bool, 4> drawingsCleared{};

  // A chart that does not show its object template's drawings (they were never
  // read back, or only in part) leaves the file as it is; so does a chart
  // whose damaged general template is still in its place.
  std::array<bool, 4> drawingsLoaded{};
  std::array<bool, 4> writesStudies{};
  for (int number = 1; number <= 4; ++number) {
    const auto index = static_cast<std::size_t>(number - 1);
    drawingsLoaded[index] = charts.drawingsLoaded && charts.drawingsLoaded(number);
    writesStudies[index] = !charts.writesStudies || charts.writesStudies(number);
  }

  const auto saveAll = [&](const auto& fileOf, const char* member, std::array<bool, 4>& saved,
                           const std::array<bool, 4>& writes) {
    for (int number = 1; number <= 4; ++number) {
      const auto index = static_cast<std::size_t>(number - 1);
      ChartControl* chart = control(number);
      if (chart == nullptr || !writes[index]) continue;
      const std::filesystem::path file = fileOf(number);
      saved[index] =
          templateStep(file, failed, [&] { chart->callByName(member, {Variant(file.string())}); });
    }
  };
  saveAll(generalFile, "SaveGeneralTemplate", generalSaved, writesStudies);
  saveAll(objectFile, "SaveObjectTemplate", objectSaved, drawingsLoaded);

  for (int number = 1; number <= 4; ++number) {
    if (charts.clearChartValues) charts.clearChartValues(number);
  }

  // A chart whose general template could not be saved keeps its studies and
  // drawings as they are: the file left behind is not this session's.
  const auto loadGeneral = [&](int number) {
    const auto index = static_cast<std::size_t>(number - 1);
    ChartControl* chart = control(number);
    if (chart == nullptr || !generalSaved[index]) return;
    const std::filesystem::path file = generalFile(number);
    if (!platform::fileExists(file)) {
      failed.push_back(file.string());
      return;
    }
    drawingsCleared[index] = true;
    templateStep(file, failed, [&] {
      if (charts.loadChartTemplate) {
        charts.loadChartTemplate(number);
      } else {
        LoadChartTemplate(*chart, file);
      }
    });
  };
  if (charts.loadHistory) charts.loadHistory(Lexo_RTString(kTextFastForwardCaption), loadGeneral);

  // The drawings come back from the file just written; a chart whose drawings
  // the file did not hold before gets those the file holds. A file that could
  // not be written is not this session's and is left unread.
  for (int number = 1; number <= 4; ++number) {
    const auto index = static_cast<std::size_t>(number - 1);
    ChartControl* chart = control(number);
    const bool current = objectSaved[index] || !drawingsLoaded[index];
    if (chart == nullptr || !current || !drawingsCleared[index]) continue;
    const std::filesystem::path file = objectFile(number);
    if (drawingsLoaded[index] && !platform::fileExists(file)) {
      failed.push_back(file.string());
      continue;
    }
    templateStep(file, failed, [&] {
      if (charts.loadChartObjectTemplate) {
        charts.loadChartObjectTemplate(number);
      } else {
        LoadChartObjectTemplate(*chart, file);
      }
    });
  }

  session.FastForwardTarget = RewFFTargetTick(program, session.RewFF.TargetTime);

  TellTemplateFiles(services, kTextTemplatesNotRestored, failed);
}

void TellTemplateFiles(platform::Services& services, int text,
                       const std::vector<std::string>& files) {
  if (files.empty()) return;
  std::string names;
  for (const std::string& file : files) names += "\r\n" + file;
  services.messageBox(FillFileName(Lexo_RTString(text), names),
                      platform::kMbOkOnly | platform::kMbExclamation, "");
}

}  // namespace kesto
